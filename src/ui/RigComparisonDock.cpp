/*
 * Lets the user read a rig comparison, narrow it by status and act on one row. RigCompare holds
 * the comparison and carries out the actions; its compared signal runs showComparison(), which
 * refills the model, rebuilds the filter with new counts and goes on through showFilter() to
 * enableActions(). The table shows the model through a filtering proxy, so a view row is not a
 * comparison row: comparisonRow() and currentRow() translate it before RigCompare or the model
 * sees it.
 */
#include "ui/RigComparisonDock.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

#include "commands/RigCompare.h"
#include "panels/ControlValues.h"
#include "panels/PanelWidgets.h"
#include "panels/RowTable.h"

namespace zeph::ui {

using commands::RigStatus;

namespace {

// Stored as item data beside the RigStatus numbers, so it has to differ from each of them.
constexpr int kAllStatuses = -1;  // the filter's first item
constexpr int kHeightShare = 3;   // of the window's height, when first shown

}  // namespace

RigComparisonDock::RigComparisonDock(commands::RigCompare& compare, QWidget* parent)
    : QDockWidget(tr("Rig Comparison"), parent), m_compare(compare) {
    using namespace panels;
    // QMainWindow's saveState() and restoreState() recognise a dock by its object name; under
    // another name a layout saved earlier would no longer match it.
    setObjectName(QStringLiteral("rigComparisonDock"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(6, 2, 6, 4);
    layout->setSpacing(4);

    auto* top = new QHBoxLayout;
    m_file = makeLabel(content, QStringLiteral("rigComparisonFile"), QString());
    m_filter = makeCombo(content, QStringLiteral("rigStatusFilter"));
    m_filter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* filterLabel = new QLabel(tr("S&how:"), content);
    filterLabel->setBuddy(m_filter);
    m_compareAgain = makeButton(content, QStringLiteral("rigCompareAgain"), tr("Compare A&gain"));
    m_compareAgain->setToolTip(tr("Read every node again and compare it with the rig file"));
    top->addWidget(m_file, 1);
    top->addWidget(filterLabel);
    top->addWidget(m_filter);
    top->addWidget(m_compareAgain);
    layout->addLayout(top);

    m_filtered.setSourceModel(&m_model);
    // The proxy matches the status number, not the displayed word, so the wording of a status has
    // no effect on filtering.
    m_filtered.setFilterRole(RigComparisonModel::kStatusRole);
    m_filtered.setFilterKeyColumn(RigComparisonModel::StatusColumn);
    m_table = panels::makeRowTable(content, QStringLiteral("rigComparisonTable"));
    m_table->setModel(&m_filtered);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView* header = m_table->horizontalHeader();
    const QFontMetrics metrics = m_table->fontMetrics();
    // One sample per column, in the order of RigComparisonModel::Column: Status, Name, IP and MAC.
    // Reordering that enum means reordering these too. Differences has no sample and gets no width
    // here.
    const QStringList widest{QStringLiteral("replaced"), QStringLiteral("DOWNSTAGE RIGHT 2"),
                             QStringLiteral("000.000.000.000"),
                             QStringLiteral("00:00:00:00:00:00")};
    for (int column = 0; column < widest.size(); ++column)
        header->resizeSection(column, metrics.horizontalAdvance(widest[column]) + 20);
    layout->addWidget(m_table, 1);

    auto* bottom = new QHBoxLayout;
    m_counts = makeLabel(content, QStringLiteral("rigComparisonCounts"), QString());
    m_loadFileValues =
        makeButton(content, QStringLiteral("loadFileValues"), tr("&Load File Values"));
    m_loadFileValues->setToolTip(
        tr("Open the node and load its values from the rig file into its panels, for review and "
           "Apply"));
    m_restoreFrom = makeButton(content, QStringLiteral("restoreFrom"), tr("Restore &From…"));
    m_restoreFrom->setToolTip(
        tr("Load the settings of a node of the rig file into this new or replaced node, for review "
           "and Apply"));
    bottom->addWidget(m_counts, 1);
    bottom->addWidget(m_loadFileValues);
    bottom->addWidget(m_restoreFrom);
    layout->addLayout(bottom);
    setWidget(content);

    connect(m_filter, &QComboBox::currentIndexChanged, this, &RigComparisonDock::showFilter);
    // This has to follow setModel(), which gives the table a new selection model; a connection
    // made earlier would listen to the wrong one.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &RigComparisonDock::enableActions);
    connect(m_table, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { m_compare.openNode(comparisonRow(index.row())); });
    connect(m_compareAgain, &QPushButton::clicked, &m_compare, &commands::RigCompare::compareAgain);
    connect(m_loadFileValues, &QPushButton::clicked, this,
            [this] { m_compare.loadFileValues(currentRow()); });
    connect(m_restoreFrom, &QPushButton::clicked, this,
            [this] { m_compare.restoreFrom(currentRow()); });
    connect(&m_compare, &commands::RigCompare::compared, this, &RigComparisonDock::showComparison);
    // Fills the filter and sets the buttons' state without waiting for the first compared signal.
    showComparison();
}

// With a filter that lets through only comparison rows 2 and 5, view row 1 gives 5. A view row out
// of range gives an invalid index and so -1.
int RigComparisonDock::comparisonRow(int viewRow) const {
    const QModelIndex shown = m_filtered.index(viewRow, 0);
    return shown.isValid() ? m_filtered.mapToSource(shown).row() : -1;
}

int RigComparisonDock::currentRow() const {
    const QModelIndex current = m_table->currentIndex();
    return current.isValid() ? comparisonRow(current.row()) : -1;
}

void RigComparisonDock::showComparison() {
    const commands::RigComparison& comparison = m_compare.comparison();
    // The reset drops the table's current row without emitting currentRowChanged, so the buttons
    // would keep their old state if showFilter() below did not end in enableActions().
    m_model.show(comparison);
    if (m_compare.hasFile()) {
        const commands::RigFile& file = m_compare.file();
        QString text = QFileInfo(m_compare.path()).fileName();
        if (file.saved.isValid())
            text += tr(", saved %1 UTC")
                        .arg(file.saved.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        panels::setText(m_file, text);
    }
    // The filter's items with their counts; the status chosen stays chosen.
    const int chosen =
        m_filter->currentData().isValid() ? m_filter->currentData().toInt() : kAllStatuses;
    // Clearing and refilling the box changes its current index; unblocked, each change would run
    // showFilter() on a half-built list. The choice is read before this, while the old items still
    // exist. On the first call there are none, and the isValid() test matters because toInt() on
    // an empty value gives 0, not kAllStatuses.
    QSignalBlocker quiet(m_filter);
    m_filter->clear();
    m_filter->addItem(tr("All (%1)").arg(comparison.rows().size()), kAllStatuses);
    for (RigStatus status : commands::kRigStatuses) {
        QString title = commands::RigComparison::statusText(status);
        // Needs a status text of at least one character.
        title[0] = title[0].toUpper();
        m_filter->addItem(QStringLiteral("%1 (%2)").arg(title).arg(comparison.count(status)),
                          static_cast<int>(status));
    }
    // findData() gives -1 when the earlier choice is not in the list; max() turns that into item
    // 0, All.
    m_filter->setCurrentIndex(std::max(0, m_filter->findData(chosen)));
    quiet.unblock();
    // Called by hand because the blocked signal did not announce the restored choice.
    showFilter();
    panels::setText(m_counts, comparison.countsText());
    // isHidden() tells whether the dock itself is hidden, not whether it can be seen, so a dock
    // left open in a minimised window is not resized. The height is therefore set only on going
    // from hidden to shown, and a height the user has dragged survives later comparisons. A window
    // 768 high gives 768 / 3 = 256.
    if (!m_compare.hasFile() || !isHidden()) return;
    show();
    // A third of the window's height: the table above keeps its rows at 1366x768.
    if (auto* window = qobject_cast<QMainWindow*>(parentWidget()))
        window->resizeDocks({this}, {window->height() / kHeightShare}, Qt::Vertical);
}

void RigComparisonDock::showFilter() {
    const int status = m_filter->currentData().toInt();
    // An empty expression matches every row. Otherwise the anchors demand the whole number: status
    // 2 becomes "^2$", which matches "2" but not "12".
    m_filtered.setFilterRegularExpression(
        status == kAllStatuses ? QRegularExpression()
                               : QRegularExpression(QStringLiteral("^%1$").arg(status)));
    enableActions();
}

void RigComparisonDock::enableActions() {
    // With no current row, currentRow() gives -1 and rowAt() null, which turns both row actions
    // off.
    const commands::RigRow* row = m_model.rowAt(currentRow());
    // Loading file values needs a node on each side: one in the file to read from and one on the
    // network to load into.
    const bool bothSides = row && row->fileNode >= 0 && !row->networkMac.isEmpty();
    m_loadFileValues->setEnabled(bothSides);
    m_restoreFrom->setEnabled(
        row && (row->status == RigStatus::Replaced || row->status == RigStatus::New));
    m_compareAgain->setEnabled(m_compare.hasFile());
}

}  // namespace zeph::ui
