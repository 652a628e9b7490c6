#pragma once
// The fixtures of one node port, as the Fixtures tab's table shows them:
// a row per fixture in the table's order, the columns below. It follows the
// store: a new table of devices resets it, an answer changes its row alone.

#include <QAbstractTableModel>
#include <QList>

#include "rdm/FixtureStore.h"

namespace zeph::rdm {

class FixtureTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Uid,
        Manufacturer,
        Model,
        Label,
        Start,
        Footprint,
        End,
        Personality,
        Software,
        ColumnCount
    };

    explicit FixtureTableModel(const FixtureStore& store, QObject* parent = nullptr);

    // The port shown; an empty place shows none.
    void showPlace(const FixturePlace& place);
    const FixturePlace& place() const { return m_place; }
    // The fixture in that row; nullptr outside the rows.
    const FixtureRecord* fixture(int row) const;
    // The row of the fixture with that UID, or -1.
    int rowOf(const protocol::RdmUid& uid) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // A column's widest usual text, for its width.
    static QString widestText(Column column);

private:
    void fixtureChanged(const FixturePlace& place, const protocol::RdmUid& uid);
    void reload();

    const FixtureStore& m_store;
    FixturePlace m_place;
    QList<FixtureRecord> m_rows;
};

}  // namespace zeph::rdm
