#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTest>

#include "ui/RepaintThrottle.h"

using zeph::ui::RepaintThrottle;

namespace {

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;
    QString lastPaintedText;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            lastPaintedText = static_cast<QLabel*>(watched)->text();
        }
        return false;
    }
};

}  // namespace

TEST(RepaintThrottle, PaintsABurstOfChangesAFewTimesAndEndsOnTheLastState) {
    QWidget window;  // the throttled widgets sit inside a window
    window.resize(240, 60);
    QLabel label(&window);
    label.resize(200, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(20);
    PaintCounter counter(label);
    RepaintThrottle throttle({&label}, 40);

    // 300 ms of changes, each followed by an event loop turn: unthrottled,
    // every one would paint.
    QElapsedTimer burst;
    burst.start();
    int changes = 0;
    while (burst.elapsed() < 300) {
        label.setText(QString::number(++changes));
        throttle.changed();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(label.text(), QString::number(changes)) << "the text itself is never delayed";
    ASSERT_GT(changes, 100);
    EXPECT_LE(counter.paints, 300 / 40 + 3) << changes << " changes";

    ASSERT_TRUE(QTest::qWaitFor([&] { return !throttle.isHolding(); }, 1000));
    QTest::qWait(60);
    EXPECT_EQ(counter.lastPaintedText, QString::number(changes)) << "the last state is painted";

    // After a quiet spell the next change paints at once.
    const int before = counter.paints;
    label.setText("quiet");
    throttle.changed();
    QTest::qWait(10);
    EXPECT_EQ(counter.paints, before + 1);
    EXPECT_EQ(counter.lastPaintedText, "quiet");
}
