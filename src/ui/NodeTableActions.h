#pragma once
// What the node table offers beyond selection: a row's context menu (Open,
// Refresh, Copy IP Address, Copy MAC, Save Node Settings…), Ctrl+C for the
// selected rows as tab-separated text, File | Export Node List… as CSV, and
// Up or Down in a table without a selected row selecting the current row
// (the first, when none is current) rather than the one after it. Copy and
// export take the visible columns in view order.

#include <QObject>
#include <QString>
#include <memory>

#include "commands/NodeListExport.h"

class QMenu;

namespace zeph::commands {
class SettingsFileDialogs;
}  // namespace zeph::commands

namespace zeph::discovery {
class Discovery;
}  // namespace zeph::discovery

namespace zeph::ui {

class DiscoveryWindow;
class MainWindow;

class NodeTableActions : public QObject {
    Q_OBJECT
public:
    // Outcomes go to the status line through discovery.
    NodeTableActions(MainWindow& window, DiscoveryWindow& view, discovery::Discovery& discovery,
                     commands::SettingsFileDialogs& dialogs, QObject* parent = nullptr);

    // The context menu of the table's view row; its actions concern that
    // row's node (found again by its address when triggered).
    std::unique_ptr<QMenu> contextMenu(int viewRow);
    void copySelectedRows();
    void exportNodeList();

    static QString suggestedExportName() { return QStringLiteral("zeph-nodes.csv"); }

    // Opens the node listed at that address; false when it is not open
    // after (gone, hidden by the filter, or the user stayed with the open node).
    bool openNode(const QString& ip);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow& m_window;
    DiscoveryWindow& m_view;
    discovery::Discovery& m_discovery;
    commands::SettingsFileDialogs& m_dialogs;
};

}  // namespace zeph::ui
