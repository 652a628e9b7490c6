/*
 * Connects the node table to the clipboard, to a CSV export and to commands the main window
 * already has. A menu action keeps its node's address as text, not its row, and openNode() looks
 * the row up again when the action runs, since the list may have changed meanwhile. Refresh and
 * Save Node Settings first make the node the selected one, then press the main window's own button
 * or menu item. Copy and export read the table as it is shown, and export reports through
 * discovery's status line.
 */
#include "ui/NodeTableActions.h"

#include <algorithm>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include "commands/SettingsFileDialogs.h"
#include "discovery/Discovery.h"
#include "discovery/NodeList.h"
#include "discovery/QtText.h"
#include "ui/DiscoveryWindow.h"
#include "ui/MainWindow.h"
#include "ui/TableExport.h"

namespace zeph::ui {

using discovery::qs;

NodeTableActions::NodeTableActions(MainWindow& window, DiscoveryWindow& view,
                                   discovery::Discovery& discovery,
                                   commands::SettingsFileDialogs& dialogs, QObject* parent)
    : QObject(parent), m_window(window), m_view(view), m_discovery(discovery), m_dialogs(dialogs) {
    QTableView* table = m_window.deviceTable();
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, &QWidget::customContextMenuRequested, this, [this, table](const QPoint& at) {
        const QModelIndex index = table->indexAt(at);
        if (!index.isValid()) return;
        // The position arrives in viewport coordinates, hence the viewport's mapping. The menu is
        // a temporary that lives until exec() returns, so it is destroyed once the user has chosen
        // or dismissed it.
        contextMenu(index.row())->exec(table->viewport()->mapToGlobal(at));
    });
    auto* copy = new QAction(tr("&Copy Selected Rows"), table);
    copy->setObjectName(QStringLiteral("copyRows"));
    copy->setShortcuts(QKeySequence::Copy);
    // Limited to the table's own focus, so that Ctrl+C in a text field still copies that field's
    // text.
    copy->setShortcutContext(Qt::WidgetShortcut);
    table->addAction(copy);
    connect(copy, &QAction::triggered, this, &NodeTableActions::copySelectedRows);
    connect(m_window.exportNodeListItem(), &QAction::triggered, this,
            &NodeTableActions::exportNodeList);
    // Lets eventFilter() see the arrow keys before the table moves its current row.
    table->installEventFilter(this);
}

std::unique_ptr<QMenu> NodeTableActions::contextMenu(int viewRow) {
    auto menu = std::make_unique<QMenu>(m_window.deviceTable());
    // Sorting and filtering make view rows differ from list rows: view row 0 may be list row 7.
    // The proxy translates before the list is asked.
    const QModelIndex shown = m_view.tableProxy().index(viewRow, 0);
    const protocol::ArtNetNode* node =
        m_view.nodes() ? m_view.nodes()->at(m_view.tableProxy().mapToSource(shown).row()) : nullptr;
    // A row without a node gives an empty menu, not a null one, so the caller can use the result
    // unchecked.
    if (!node) return menu;
    const QString ip = qs(node->GetIPAddress());
    const QString mac = qs(node->GetMACAddress());
    connect(menu->addAction(tr("&Open")), &QAction::triggered, this, [this, ip] { openNode(ip); });
    connect(menu->addAction(tr("&Refresh")), &QAction::triggered, this, [this, ip] {
        // The button acts on the open node, so it is pressed only once openNode() confirms that
        // this node is the open one; otherwise another node would be refreshed.
        if (openNode(ip)) m_window.nodeReportRefresh()->click();
    });
    menu->addSeparator();
    // The returned lambda holds its own copy of the text, because the reference parameter ends
    // with this call while the action runs later.
    const auto copying = [](const QString& text) {
        return [text] { QGuiApplication::clipboard()->setText(text); };
    };
    connect(menu->addAction(tr("Copy &IP Address")), &QAction::triggered, this, copying(ip));
    connect(menu->addAction(tr("Copy &MAC")), &QAction::triggered, this, copying(mac));
    menu->addSeparator();
    connect(menu->addAction(tr("&Save Node Settings…")), &QAction::triggered, this, [this, ip] {
        if (openNode(ip)) m_window.saveNodeSettingsItem()->trigger();
    });
    // The selected rows, as Special | Apply To Selected… takes them (a right
    // click selects its row unless that row is selected already).
    menu->addAction(m_window.applyToSelectedItem());
    return menu;
}

// Works on list rows, not view rows. A node that is selected already is not selected again, and
// the selection is read back at the end because selectNode() may leave another node open.
bool NodeTableActions::openNode(const QString& ip) {
    const discovery::NodeList* nodes = m_view.nodes();
    const int row = nodes ? nodes->indexOf(ip) : -1;
    if (row < 0) return false;
    if (m_view.selectedRow() != row) m_view.selectNode(row);
    return m_view.selectedRow() == row;
}

void NodeTableActions::copySelectedRows() {
    const QItemSelectionModel* selection = m_window.deviceTable()->selectionModel();
    if (!selection) return;
    QList<int> rows;
    for (const QModelIndex& index : selection->selectedRows()) rows << index.row();
    if (rows.isEmpty()) return;
    // Selected rows come in no promised order; rows picked as 5, 2, 9 are copied as 2, 5, 9, as
    // they stand on screen.
    std::sort(rows.begin(), rows.end());
    QGuiApplication::clipboard()->setText(
        commands::tabSeparatedText(visibleCells(*m_window.deviceTable(), rows, false)));
}

void NodeTableActions::exportNodeList() {
    const std::optional<TableExport> written = exportTable(
        *m_window.deviceTable(), m_dialogs, tr("Export Node List"), suggestedExportName());
    // No result means there is nothing to report, and the status line keeps its text.
    if (!written) return;
    if (!written->error.isEmpty()) {
        // Both texts go into one arg() call, so a "%2" inside the path is not taken for the
        // error's place.
        m_discovery.showOutcome(
            tr("Could not export the node list to %1: %2").arg(written->path, written->error));
        return;
    }
    m_discovery.showOutcome(
        written->rows == 1 ? tr("1 node exported to %1").arg(written->path)
                           : tr("%1 nodes exported to %2").arg(written->rows).arg(written->path));
}

// Takes over a plain Up or Down when rows are shown but none is selected. Other keys, arrows with
// a modifier and tables with a selection go on to the usual handling.
bool NodeTableActions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    QTableView* table = m_window.deviceTable();
    const bool upOrDown = key->key() == Qt::Key_Down || key->key() == Qt::Key_Up;
    if (!upOrDown || key->modifiers() != Qt::NoModifier || !table->selectionModel() ||
        table->selectionModel()->hasSelection() || m_view.tableProxy().rowCount() == 0)
        return QObject::eventFilter(watched, event);
    // The first arrow key selects the row the focus shows, not the next one.
    const QModelIndex current = table->currentIndex();
    table->selectRow(current.isValid() ? current.row() : 0);
    // Consuming the key keeps the table from handling it too, which would move on from row 0 to
    // row 1.
    return true;
}

}  // namespace zeph::ui
