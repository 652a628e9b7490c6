#pragma once
// The device table's view of the node list: sorted by the clicked column
// (unsorted, the list's order of first reply), narrowed by a filter text that
// any column may contain (case-insensitive), offline rows greyed. View rows
// are not list rows: map through mapToSource / mapFromSource.

#include <QSortFilterProxyModel>

namespace zeph::ui {

class NodeTableProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit NodeTableProxy(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

}  // namespace zeph::ui
