#pragma once
// Keeps a tab visible exactly while at least one of its views is not hidden:
// the behaviour shows and hides views (setVisible), the tab follows.

#include <QList>
#include <QObject>
#include <QPointer>

class QTabWidget;
class QWidget;

namespace zeph::ui {

class TabAutoHide : public QObject {
    Q_OBJECT
public:
    explicit TabAutoHide(QTabWidget* tabs);

    // The tab whose page is `page` shows `views`; it is hidden while all are hidden.
    void watch(QWidget* page, const QList<QWidget*>& views);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tab {
        QPointer<QWidget> page;
        QList<QPointer<QWidget>> views;
    };
    void update(const Tab& tab);

    QTabWidget* m_tabs;
    QList<Tab> m_watched;
};

}  // namespace zeph::ui
