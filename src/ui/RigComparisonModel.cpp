/*
 * Holds its own copy of a comparison's rows and answers a view's questions about them. show()
 * replaces the rows whole, and data() finds its row through rowAt(), so an index out of range
 * yields an empty value instead of a bad access. The status goes out in two forms, as text for
 * display and as a number under kStatusRole for filtering.
 */
#include "ui/RigComparisonModel.h"

#include <QBrush>
#include <QColor>

#include "discovery/QtText.h"

namespace zeph::ui {

using commands::RigStatus;

namespace {

// The colour of a row's status text.
QColor statusColour(RigStatus status) {
    // There is no default case, so compilers that check enum switches can point out a status added
    // later. Until it has a case, it falls through to purple, like Replaced.
    switch (status) {
    case RigStatus::Same: return QColor(0x2E, 0x7D, 0x32);      // green
    case RigStatus::Differs: return QColor(0xB2, 0x5E, 0x00);   // amber
    case RigStatus::Missing: return QColor(0xC6, 0x28, 0x28);   // red
    case RigStatus::New: return QColor(0x15, 0x65, 0xC0);       // blue
    case RigStatus::Replaced: break;
    }
    return QColor(0x6A, 0x1B, 0x9A);  // purple
}

// The row's differences and note, as the Differences cell shows them.
QString detailText(const commands::RigRow& row) {
    // Joining only the parts that exist leaves no stray "; " when the note or the differences are
    // empty.
    QStringList parts;
    if (!row.note.isEmpty()) parts << row.note;
    if (!row.differences.isEmpty()) parts << row.differencesText();
    return parts.join(QStringLiteral("; "));
}

}  // namespace

void RigComparisonModel::show(const commands::RigComparison& comparison) {
    beginResetModel();
    m_rows = comparison.rows();
    endResetModel();
}

const commands::RigRow* RigComparisonModel::rowAt(int row) const {
    // The pointer leads into m_rows, so it holds only until the next show().
    return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr;
}

int RigComparisonModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int RigComparisonModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant RigComparisonModel::data(const QModelIndex& index, int role) const {
    const commands::RigRow* row = rowAt(index.row());
    if (!row) return {};
    // Answered before the column is looked at, so every cell of a row gives the same status.
    if (role == kStatusRole) return static_cast<int>(row->status);
    if (role == Qt::ForegroundRole && index.column() == StatusColumn)
        return QBrush(statusColour(row->status));
    if (role == Qt::ToolTipRole && index.column() == DifferencesColumn) {
        QStringList lines;
        if (!row->note.isEmpty()) lines << row->note;
        // A field Name with "FOH" in the file and "Stage" on the network reads "Name: FOH →
        // Stage".
        for (const commands::RigDifference& d : row->differences)
            lines << QStringLiteral("%1: %2 → %3").arg(d.field, d.fileValue, d.networkValue);
        return discovery::plainToolTip(lines.join(QLatin1Char('\n')));
    }
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case StatusColumn: return commands::RigComparison::statusText(row->status);
    case NameColumn: return row->name;
    case IpColumn: return row->ipAddress;
    case MacColumn: return row->mac;
    case DifferencesColumn: return detailText(*row);
    default: return {};
    }
}

QVariant RigComparisonModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case StatusColumn: return tr("Status");
    case NameColumn: return tr("Name");
    case IpColumn: return tr("IP Address");
    case MacColumn: return tr("MAC");
    case DifferencesColumn: return tr("Differences (file → network)");
    default: return {};
    }
}

}  // namespace zeph::ui
