#pragma once
// The patch window "Patch": every fixture of every node in one table, by
// universe and start address, sortable and filterable as the node table is,
// clashes marked; Discover All with its progress and Cancel; the counts on
// its status line. A window of its own beside the main window, so that a
// laptop's screen can give it all its width (View | Patch…, Ctrl+P).
//
// It shows the patch model through PatchTableProxy and reaches the RDM side
// only through rdm::PatchActions. Activating a row (double-click, Enter)
// asks for the fixture to be opened on its node: openFixtureRequested.

#include <QMainWindow>

#include "protocol/RdmUid.h"
#include "ui/PatchTableProxy.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableView;

namespace zeph::commands {
class SettingsFileDialogs;
}  // namespace zeph::commands

namespace zeph::rdm {
class PatchActions;
class PatchModel;
}  // namespace zeph::rdm

namespace zeph::ui {

class PatchWindow : public QMainWindow {
    Q_OBJECT
public:
    // `exportPatch` is File | Export Patch…, shared with the main window's menu.
    PatchWindow(QAction* exportPatch, QWidget* parent = nullptr);

    static QString windowTitleText() { return QStringLiteral("Patch – zEPH Configuration"); }

    // The model shown; nullptr: none.
    void setModel(rdm::PatchModel* model);
    // Discover All and showing a fixture; nullptr (the start): Discover All is disabled.
    void setActions(rdm::PatchActions* actions);
    rdm::PatchActions* actions() const { return m_actions; }

    QPushButton* discoverAllButton() const { return m_discoverAll; }
    QProgressBar* discoverAllProgress() const { return m_progress; }
    QPushButton* cancelDiscoverAllButton() const { return m_cancel; }
    // Narrows the rows to those with this text in any column.
    QLineEdit* patchFilter() const { return m_filter; }
    QCheckBox* clashesOnly() const { return m_clashesOnly; }
    QTableView* patchTable() const { return m_table; }
    PatchTableProxy& tableProxy() { return m_proxy; }
    QLabel* patchCount() const { return m_count; }
    QStatusBar* statusLine() const { return m_statusLine; }
    QAction* closeItem() const { return m_close; }

    // Shows and raises the window: maximised on a screen too small for its
    // columns, the first time it is shown.
    void showWindow();
    // On the window's status line.
    void showOutcome(const QString& text);
    // File | Export Patch…: the shown rows' visible columns to a CSV file.
    // The outcome, also shown on the status line; empty when cancelled.
    QString exportPatch(commands::SettingsFileDialogs& dialogs);
    static QString suggestedExportName() { return QStringLiteral("zeph-patch.csv"); }

    // "20000 fixtures · 1 clash"; what a filter hides, the universes shared
    // by nodes, the fixtures not checked and those not kept are added.
    QString countText() const;

public slots:
    // The RDM discovery's progress (done of total steps, whatever a step is)
    // and end, from its signals.
    void showDiscoveryProgress(int done, int total);
    void showDiscoveryFinished(const QString& outcome);

signals:
    void openFixtureRequested(const QString& nodeIp, int port, zeph::protocol::RdmUid uid);

private:
    void buildTable();
    void showCount();
    void showRunning(bool running);
    void discoverAll();
    void activated(const QModelIndex& viewIndex);

    rdm::PatchModel* m_model = nullptr;
    rdm::PatchActions* m_actions = nullptr;
    PatchTableProxy m_proxy;
    QPushButton* m_discoverAll = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    QLineEdit* m_filter = nullptr;
    QCheckBox* m_clashesOnly = nullptr;
    QTableView* m_table = nullptr;
    QLabel* m_count = nullptr;
    QStatusBar* m_statusLine = nullptr;
    QAction* m_close = nullptr;
    bool m_running = false;
    bool m_shownBefore = false;
};

}  // namespace zeph::ui
