// Keep Polling's timing: the first poll after a scan goes one interval after
// the scan's own, never a window plus an interval.

#include <gtest/gtest.h>

#include <QTest>

#include "discovery/KeepPolling.h"

using zeph::discovery::KeepPolling;

namespace {

struct Polling {
    qint64 now = 0;
    int polls = 0;
    KeepPolling keep{[this] { ++polls; }};
    Polling() {
        keep.setClock([this] { return now; });
        keep.setEnabled(true);
    }
};

TEST(KeepPolling, TheFirstPollGoesOneIntervalAfterTheScansPoll) {
    const struct {
        const char* what;
        qint64 pollAgeMs;     // when the scan started: the start-up poll's age
        qint64 windowEndsMs;  // after the scan started
        int dueMs;            // when the window ends
    } cases[] = {
        {"a window as long as the interval", 0, 3000, 0},
        {"a window late by a tick", 0, 3015, 0},
        {"a shorter window", 0, 1000, 2000},
        {"the start-up poll, gone before the window", 400, 2000, 600},
    };
    for (const auto& c : cases) {
        Polling p;
        p.keep.scanStarted(c.pollAgeMs);
        EXPECT_EQ(p.keep.msUntilPoll(), -1) << c.what << ": no poll during the window";
        p.now = c.windowEndsMs;
        p.keep.scanEnded();
        EXPECT_NEAR(p.keep.msUntilPoll(), c.dueMs, 5) << c.what;
    }
}

TEST(KeepPolling, PollsFollowEachOtherByTheInterval) {
    Polling p;
    p.keep.setIntervalMs(60);
    p.keep.scanStarted();
    p.now = 60;
    p.keep.scanEnded();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.polls == 1; }, 1000));
    EXPECT_NEAR(p.keep.msUntilPoll(), 60, 20) << "then every interval";
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.polls == 2; }, 1000));

    // Switched off and on long after the last poll: a poll is due at once.
    p.keep.setEnabled(false);
    EXPECT_EQ(p.keep.msUntilPoll(), -1);
    p.now += 10'000;
    p.keep.setEnabled(true);
    EXPECT_EQ(p.keep.msUntilPoll(), 0);
    // A new scan stops it until its window ends.
    p.keep.scanStarted();
    EXPECT_FALSE(p.keep.isPolling());
}

}  // namespace
