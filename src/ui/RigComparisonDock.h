#pragma once
// The rig comparison beside the node table: a dock at the bottom of the main
// window with the comparison's rows (RigComparisonModel), a status filter,
// the counts, and the row actions: a double-click opens the row's node,
// Load File Values loads its file node's values into its panels, Restore
// From… a file node's values into a new or replaced node, Compare Again
// reads the nodes anew. Shown when a comparison arrives.

#include <QDockWidget>
#include <QSortFilterProxyModel>

#include "ui/RigComparisonModel.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace zeph::commands {
class RigCompare;
}  // namespace zeph::commands

namespace zeph::ui {

class RigComparisonDock : public QDockWidget {
    Q_OBJECT
public:
    RigComparisonDock(commands::RigCompare& compare, QWidget* parent = nullptr);

    QComboBox* statusFilter() const { return m_filter; }
    QTableView* table() const { return m_table; }
    QLabel* counts() const { return m_counts; }
    QPushButton* compareAgainButton() const { return m_compareAgain; }
    QPushButton* loadFileValuesButton() const { return m_loadFileValues; }
    QPushButton* restoreFromButton() const { return m_restoreFrom; }
    const RigComparisonModel& model() const { return m_model; }

    // The comparison's row shown at this view row (-1 for none).
    int comparisonRow(int viewRow) const;
    // The comparison's row of the view's current row, -1 for none.
    int currentRow() const;

private:
    void showComparison();
    void showFilter();
    void enableActions();

    commands::RigCompare& m_compare;
    RigComparisonModel m_model;
    QSortFilterProxyModel m_filtered;
    QComboBox* m_filter = nullptr;
    QLabel* m_file = nullptr;
    QTableView* m_table = nullptr;
    QLabel* m_counts = nullptr;
    QPushButton* m_compareAgain = nullptr;
    QPushButton* m_loadFileValues = nullptr;
    QPushButton* m_restoreFrom = nullptr;
};

}  // namespace zeph::ui
