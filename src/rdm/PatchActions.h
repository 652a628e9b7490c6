#pragma once
// What the patch window asks of the RDM side of the program: Discover All
// and showing one fixture on its node. The window calls these and nothing
// else; the progress comes back through the window's own slots,
// PatchWindow::showDiscoveryProgress(done, total) and
// PatchWindow::showDiscoveryFinished(outcome), which take the RDM discovery's
// progress and finished signals as they are.

#include "protocol/RdmUid.h"
#include "rdm/FixtureRecord.h"

namespace zeph::rdm {

class PatchActions {
public:
    virtual ~PatchActions() = default;

    // Runs the per-node discovery of every listed node that has RDM ports.
    virtual void discoverAll() = 0;
    // Stops a Discover All under way; its finished outcome still follows.
    virtual void cancelDiscovery() = 0;
    // The fixture's node is open in the main window: shows the fixture on
    // the node's Fixtures tab.
    virtual void showFixture(const FixturePlace& place, const protocol::RdmUid& uid) = 0;
};

}  // namespace zeph::rdm
