/*
 * Links the patch window to the main window. A fixture activated in the patch window arrives as a
 * node address, a port and a UID; the node is opened through the node table, then the fixture is
 * shown through the window's patch actions if there are any. Failures are told on the patch
 * window's status line, export outcomes on the main one as well.
 */
#include "ui/PatchCommands.h"

#include <QAction>
#include <QLineEdit>

#include "discovery/Discovery.h"
#include "discovery/NodeList.h"
#include "discovery/QtText.h"
#include "rdm/PatchActions.h"
#include "ui/MainWindow.h"
#include "ui/NodeTableActions.h"
#include "ui/PatchWindow.h"

namespace zeph::ui {

PatchCommands::PatchCommands(MainWindow& window, NodeTableActions& table,
                             discovery::Discovery& discovery,
                             commands::SettingsFileDialogs& dialogs, rdm::PatchModel& model,
                             QObject* parent)
    : QObject(parent),
      m_window(window),
      m_table(table),
      m_discovery(discovery),
      m_dialogs(dialogs) {
    PatchWindow& patch = window.patchWindow();
    patch.setModel(&model);
    connect(window.exportPatchItem(), &QAction::triggered, this, &PatchCommands::exportPatch);
    connect(&patch, &PatchWindow::openFixtureRequested, this, &PatchCommands::openFixture);
}

// The patch window keeps plain pointers to both, so they are taken back here. The main window must
// therefore outlive this object.
PatchCommands::~PatchCommands() {
    m_window.patchWindow().setActions(nullptr);
    m_window.patchWindow().setModel(nullptr);
}

void PatchCommands::setActions(rdm::PatchActions* actions) {
    m_window.patchWindow().setActions(actions);
}

void PatchCommands::exportPatch() {
    const QString outcome = m_window.patchWindow().exportPatch(m_dialogs);
    if (!outcome.isEmpty()) m_discovery.showOutcome(outcome);
}

bool PatchCommands::openFixture(const QString& nodeIp, int port, const protocol::RdmUid& uid) {
    PatchWindow& patch = m_window.patchWindow();
    const discovery::NodeList& nodes = m_discovery.nodes();
    const int row = nodes.indexOf(nodeIp);
    if (row < 0) {
        patch.showOutcome(tr("%1 is not in the node list: scan to find it again").arg(nodeIp));
        return false;
    }
    // Tried with the filter in place first, so a filter that does not hide the node is kept.
    bool open = m_table.openNode(nodeIp);
    if (!open && !m_window.nodeFilter()->text().isEmpty()) {
        m_window.nodeFilter()->clear();  // the filter hid the node
        open = m_table.openNode(nodeIp);
    }
    if (!open) {
        patch.showOutcome(tr("%1 was not opened").arg(discovery::nodeName(*nodes.at(row))));
        return false;
    }
    // Done after the node is open: on failure the patch window stays in front with its message.
    m_window.raise();
    m_window.activateWindow();
    // Without actions the node is still open, and that counts as success.
    if (rdm::PatchActions* actions = patch.actions()) actions->showFixture({nodeIp, port}, uid);
    return true;
}

}  // namespace zeph::ui
