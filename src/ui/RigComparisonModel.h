#pragma once
// The rows of a rig comparison as a table: Status, Name, IP Address, MAC and
// Differences (file → network). The Differences cell's tooltip lists each
// difference on a line of its own. kStatusRole gives a row's RigStatus as an
// int, for the status filter.

#include <QAbstractTableModel>

#include "commands/RigComparison.h"

namespace zeph::ui {

class RigComparisonModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { StatusColumn, NameColumn, IpColumn, MacColumn, DifferencesColumn, kColumns };
    static constexpr int kStatusRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    // Shows these rows (a reset: a new comparison replaces the old one whole).
    void show(const commands::RigComparison& comparison);
    const commands::RigRow* rowAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<commands::RigRow> m_rows;
};

}  // namespace zeph::ui
