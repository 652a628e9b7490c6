/*
 * Passes the patch view's requests on to objects held by reference, which have to outlive this
 * one. Discovery results do not come back through it: the constructor connects RdmDiscovery's
 * signals straight to the PatchWindow, so the methods only start, cancel or navigate.
 */
#include "ui/RdmPatchActions.h"

#include <QTabWidget>

#include "discovery/Discovery.h"
#include "discovery/QtText.h"
#include "panels/FixturesBinding.h"
#include "rdm/RdmDiscovery.h"
#include "ui/MainWindow.h"
#include "ui/PatchWindow.h"

namespace zeph::ui {

RdmPatchActions::RdmPatchActions(MainWindow& window, discovery::Discovery& discovery,
                                 rdm::RdmDiscovery& rdm, panels::FixturesBinding& fixtures,
                                 QObject* parent)
    : QObject(parent), m_window(window), m_discovery(discovery), m_rdm(rdm), m_fixtures(fixtures) {
    PatchWindow& patch = window.patchWindow();
    connect(&rdm, &rdm::RdmDiscovery::progress, &patch, &PatchWindow::showDiscoveryProgress);
    connect(&rdm, &rdm::RdmDiscovery::finished, &patch, &PatchWindow::showDiscoveryFinished);
}

void RdmPatchActions::discoverAll() {
    // The addresses are gathered afresh on each call, in node list order; a node listed later is
    // not part of the run already started.
    QStringList ips;
    const discovery::NodeList& nodes = m_discovery.nodes();
    for (int row = 0; row < nodes.size(); ++row)
        ips << discovery::qs(nodes.at(row)->GetIPAddress());
    m_rdm.discoverAll(ips);
}

void RdmPatchActions::cancelDiscovery() { m_rdm.cancel(); }

void RdmPatchActions::showFixture(const rdm::FixturePlace& place, const protocol::RdmUid& uid) {
    m_window.deviceTabs()->setCurrentIndex(MainWindow::DeviceFixturesTab);
    m_fixtures.showFixture(place, uid);
}

}  // namespace zeph::ui
