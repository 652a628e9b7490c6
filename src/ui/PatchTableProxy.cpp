/*
 * Adds clash and shared universe marks to the patch model's data and narrows its rows. Marks are
 * worked out from the model's roles whenever the view asks, while the two filter settings take
 * effect through filterAcceptsRow(), which the setters cause to run again.
 */
#include "ui/PatchTableProxy.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

#include "rdm/PatchModel.h"
#include "ui/TableMarks.h"

namespace zeph::ui {

using rdm::PatchModel;

namespace {

const QColor kClashColour(0xd0, 0x2b, 0x2b);  // as a node's address conflict
const QColor kSharedColour(0x2f, 0x6f, 0xd0);

}  // namespace

PatchTableProxy::PatchTableProxy(QObject* parent) : LiveTableProxy(PatchModel::kSortRole, parent) {}

QVariant PatchTableProxy::data(const QModelIndex& index, int role) const {
    if (role != Qt::DecorationRole && role != Qt::BackgroundRole)
        return QSortFilterProxyModel::data(index, role);
    const bool clash = QSortFilterProxyModel::data(index, PatchModel::kClashRole).toInt() > 0;
    if (role == Qt::BackgroundRole) {
        // No brush leaves the row on the view's ordinary background.
        if (!clash) return {};
        // Mixed from the current palette at each call, so it follows a change of theme. On a white
        // base the green channel falls from 255 to about 196.
        return QBrush(
            blend(QGuiApplication::palette().color(QPalette::Base), kClashColour, kClashTint));
    }
    if (index.column() == PatchModel::ClashColumn && clash) {
        if (m_clashIcon.isNull()) m_clashIcon = dotIcon(kClashColour);
        return m_clashIcon;
    }
    if (index.column() == PatchModel::UniverseColumn &&
        QSortFilterProxyModel::data(index, PatchModel::kSharedUniverseRole).toBool()) {
        if (m_sharedIcon.isNull()) m_sharedIcon = dotIcon(kSharedColour, false);
        return m_sharedIcon;
    }
    return {};
}

void PatchTableProxy::setClashesOnly(bool only) {
    // An unchanged setting returns early, as filtering again visits every row.
    if (only == m_clashesOnly) return;
    m_clashesOnly = only;
    invalidateRowsFilter();
}

void PatchTableProxy::setFilterText(const QString& text) {
    if (text == m_filterText) return;
    m_filterText = text;
    invalidateRowsFilter();
}

// A row must pass both tests. The clash test comes first because it reads one cell, where the text
// search may read the whole row. The search runs over the model's columns, so text in a column
// hidden in the view matches too.
bool PatchTableProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QAbstractItemModel* model = sourceModel();
    if (m_clashesOnly &&
        model->index(sourceRow, 0, sourceParent).data(PatchModel::kClashRole).toInt() == 0)
        return false;
    if (m_filterText.isEmpty()) return true;
    for (int column = 0; column < model->columnCount(sourceParent); ++column) {
        if (model->index(sourceRow, column, sourceParent)
                .data()
                .toString()
                .contains(m_filterText, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

}  // namespace zeph::ui
