/*
 * Listens to the registered views through an event filter and, when one is shown or hidden, works
 * out its tab's visibility afresh from all the views of that tab.
 */
#include "ui/TabAutoHide.h"

#include <QEvent>
#include <QTabWidget>
#include <QWidget>

namespace zeph::ui {

TabAutoHide::TabAutoHide(QTabWidget* tabs) : QObject(tabs), m_tabs(tabs) {}

void TabAutoHide::watch(QWidget* page, const QList<QWidget*>& views) {
    Tab tab{page, {}};
    for (QWidget* view : views) {
        tab.views.append(view);
        view->installEventFilter(this);
    }
    m_watched.append(tab);
    // Views hidden before this call send no event for it, so the tab is set once here.
    update(tab);
}

bool TabAutoHide::eventFilter(QObject* watched, QEvent* event) {
    // ShowToParent / HideToParent arrive on every explicit setVisible, also
    // while the window itself is not shown.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        for (const Tab& tab : m_watched) {
            for (const auto& view : tab.views) {
                if (view == watched) update(tab);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void TabAutoHide::update(const Tab& tab) {
    if (!tab.page) return;
    const int index = m_tabs->indexOf(tab.page);
    if (index < 0) return;
    bool anyShown = false;
    // isHidden, not !isVisible: a view inside a page that is not current is invisible without
    // being hidden. A destroyed view counts as hidden.
    for (const auto& view : tab.views) anyShown = anyShown || (view && !view->isHidden());
    m_tabs->setTabVisible(index, anyShown);
}

}  // namespace zeph::ui
