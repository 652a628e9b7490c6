#pragma once
// The patch window's commands: File | Export Patch…, and opening a fixture
// on its node (the node selected in the main window's table, then the
// fixture shown there through rdm::PatchActions). Discover All and the
// Fixtures tab are the RDM side's: setActions() hands them to the window.

#include <QObject>

#include "protocol/RdmUid.h"

namespace zeph::commands {
class SettingsFileDialogs;
}  // namespace zeph::commands

namespace zeph::discovery {
class Discovery;
}  // namespace zeph::discovery

namespace zeph::rdm {
class PatchActions;
class PatchModel;
}  // namespace zeph::rdm

namespace zeph::ui {

class MainWindow;
class NodeTableActions;

class PatchCommands : public QObject {
    Q_OBJECT
public:
    // Shows the model in the window's patch window and wires its requests.
    PatchCommands(MainWindow& window, NodeTableActions& table, discovery::Discovery& discovery,
                  commands::SettingsFileDialogs& dialogs, rdm::PatchModel& model,
                  QObject* parent = nullptr);
    ~PatchCommands() override;

    // Discover All and showing a fixture on its node's Fixtures tab; nullptr:
    // Discover All is disabled and an opened fixture's node is only selected.
    void setActions(rdm::PatchActions* actions);

    // The patch window's rows to a CSV file; the outcome on both status lines.
    void exportPatch();
    // Opens the node at nodeIp in the main window (showing it if the node
    // table's filter hid it) and shows the fixture there; false when the node
    // is not open after, the patch window saying why.
    bool openFixture(const QString& nodeIp, int port, const protocol::RdmUid& uid);

private:
    MainWindow& m_window;
    NodeTableActions& m_table;
    discovery::Discovery& m_discovery;
    commands::SettingsFileDialogs& m_dialogs;
};

}  // namespace zeph::ui
