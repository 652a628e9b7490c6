#include "ui/LiveTableProxy.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>

namespace zeph::ui {

LiveTableProxy::LiveTableProxy(int sortRole, QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(sortRole);
    setFilterKeyColumn(-1);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

void LiveTableProxy::holdOrderOver(QAbstractItemView* view) {
    m_view = view;
    view->installEventFilter(this);
}

bool LiveTableProxy::eventFilter(QObject* watched, QEvent* event) {
    // The view has Enter and Leave for all of it: rows, header and scroll bars.
    if (m_view && watched == m_view) {
        switch (event->type()) {
        case QEvent::Enter: m_pointerOver = true; break;
        case QEvent::Leave: m_pointerOver = false; break;
        case QEvent::KeyPress: m_keyHeld = true; break;
        case QEvent::KeyRelease:
            if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) m_keyHeld = false;
            break;
        case QEvent::FocusOut:
            m_keyHeld = false;  // a key let go elsewhere
            break;
        case QEvent::Hide: m_keyHeld = m_pointerOver = false; break;
        default: return false;
        }
        updateHold();
    }
    return false;
}

void LiveTableProxy::updateHold() {
    // Switching back on sorts and filters again once.
    setDynamicSortFilter(!orderHeld());
}

}  // namespace zeph::ui
