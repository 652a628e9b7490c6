#pragma once
// Paints a set of widgets at most once per interval while what they show
// keeps changing (a burst of replies changes the node table and its count
// hundreds of times a second). The first change of a quiet spell paints at
// once; changes within the interval after it are painted together when it
// ends. What the widgets hold is never delayed, only their painting.

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace zeph::ui {

class RepaintThrottle : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 200;  // 5 paints a second

    explicit RepaintThrottle(QList<QWidget*> widgets, int intervalMs = kIntervalMs,
                             QObject* parent = nullptr);

    // What a widget shows has changed.
    void changed();
    // Paints the held changes now (before a picture of the window is taken).
    void flush();
    bool isHolding() const { return m_holding; }

private:
    void hold(bool held);
    void intervalEnded();

    QList<QPointer<QWidget>> m_widgets;
    QTimer m_interval;
    bool m_holding = false;
};

}  // namespace zeph::ui
