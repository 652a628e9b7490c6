#pragma once
// A live table's sort and filter proxy: sorted by the clicked column through
// the model's sort role, narrowed by a filter text that any column may
// contain (case-insensitive). View rows are not model rows: map through
// mapToSource / mapFromSource.
//
// While the pointer is over a watched view or a key is held in it, live
// updates keep the rows where they are, so that a click or a tooltip concerns
// the row under the pointer; the rows are sorted and filtered again when it
// leaves and no key is held. Persistent indexes (the selection) follow.

#include <QSortFilterProxyModel>

class QAbstractItemView;

namespace zeph::ui {

class LiveTableProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit LiveTableProxy(int sortRole, QObject* parent = nullptr);

    // Holds the row order while the pointer is over the view or a key is held in it.
    void holdOrderOver(QAbstractItemView* view);
    bool orderHeld() const { return m_pointerOver || m_keyHeld; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateHold();

    QAbstractItemView* m_view = nullptr;
    bool m_pointerOver = false;
    bool m_keyHeld = false;
};

}  // namespace zeph::ui
