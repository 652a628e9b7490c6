#pragma once
// The device table's view of the node list: sorted by the clicked column
// (unsorted, the list's order of first reply), narrowed by a filter text that
// any column may contain (case-insensitive), offline rows set apart, the
// Status column with an icon per status. View rows are not list rows: map
// through mapToSource / mapFromSource.
//
// While the pointer is over a watched view or a key is held in it, live
// updates keep the rows where they are, so that a click or a tooltip concerns
// the row under the pointer; the rows are sorted and filtered again when it
// leaves and no key is held. Persistent indexes (the selection) follow.

#include <QIcon>
#include <QSortFilterProxyModel>
#include <array>

class QAbstractItemView;

namespace zeph::ui {

class NodeTableProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit NodeTableProxy(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Holds the row order while the pointer is over the view or a key is held in it.
    void holdOrderOver(QAbstractItemView* view);
    bool orderHeld() const { return m_pointerOver || m_keyHeld; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateHold();

    mutable std::array<QIcon, 6> m_statusIcons;  // by NodeList::Status, drawn when first shown
    QAbstractItemView* m_view = nullptr;
    bool m_pointerOver = false;
    bool m_keyHeld = false;
};

}  // namespace zeph::ui
