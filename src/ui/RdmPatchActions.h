#pragma once
// The RDM side of the patch window (rdm::PatchActions): Discover All runs the
// patch view's RdmDiscovery over every listed node (those without RDM ports
// are left out there), its progress and outcome shown in the patch window;
// a fixture opened from the patch is shown on its node's Fixtures tab.

#include <QObject>

#include "rdm/PatchActions.h"

namespace zeph::discovery {
class Discovery;
}  // namespace zeph::discovery

namespace zeph::panels {
class FixturesBinding;
}  // namespace zeph::panels

namespace zeph::rdm {
class RdmDiscovery;
}  // namespace zeph::rdm

namespace zeph::ui {

class MainWindow;

class RdmPatchActions : public QObject, public rdm::PatchActions {
    Q_OBJECT
public:
    RdmPatchActions(MainWindow& window, discovery::Discovery& discovery, rdm::RdmDiscovery& rdm,
                    panels::FixturesBinding& fixtures, QObject* parent = nullptr);

    void discoverAll() override;
    void cancelDiscovery() override;
    void showFixture(const rdm::FixturePlace& place, const protocol::RdmUid& uid) override;

private:
    MainWindow& m_window;
    discovery::Discovery& m_discovery;
    rdm::RdmDiscovery& m_rdm;
    panels::FixturesBinding& m_fixtures;
};

}  // namespace zeph::ui
