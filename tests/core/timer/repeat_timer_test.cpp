/*
 * Tests RepeatTimer in two layers. A rig with a hand-driven clock and manual idle passes checks
 * the tick rule, interval storage, enabling, loading and the active-only hold exactly. Tests on
 * the real event loop and system clock then check timing, CPU idleness, stalls, the clock wrap,
 * failing handlers and activation, within tolerant bounds. The rig injects its now field as the
 * timer's clock and records each tick's lag count. A case sets now, then runs one idle pass
 * itself.
 */
#include "core/timer/repeat_timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWindow>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>
#include <vector>

using namespace zappit;

namespace {

// A timer on a hand-driven clock, with every tick recorded.
struct TimerRig {
    quint32 now = 0;
    // The clock lambda reads now at every call, so assigning now moves the timer's time before the
    // next call.
    RepeatTimer timer{nullptr, [this] { return now; }};
    std::vector<int> lags;

    TimerRig() {
        // Every tick's lag is kept; passAt compares sizes to tell whether a pass produced a tick.
        timer.onTimer = [this](RepeatTimer*, int lag) { lags.push_back(lag); };
        // Reports the application as active, so active-only does not hold the rig's timer unless a
        // test deactivates it.
        timer.activationHook(true);
    }

    // Starts the timer the way a press-and-hold does: the stored form leaves it disabled, then it is
    // enabled at the given clock time.
    void startAt(quint32 time, quint32 interval) {
        // Enabled starts true, so setting true alone does nothing; only the false-to-true change
        // arms the timer, with the clock at that moment as its start.
        timer.setInterval(interval);
        timer.setEnabled(false);
        now = time;
        timer.setEnabled(true);
    }

    // One idle pass at the given time; returns the tick's LagCount, or 0 when no tick came.
    int passAt(quint32 time) {
        now = time;
        const auto before = lags.size();
        // idleTick is called only while attached, as the event loop would do, so a held or
        // disabled timer yields 0.
        if (timer.idleAttached())
            timer.idleTick();
        return lags.size() > before ? lags.back() : 0;
    }
};

// CPU time of this thread only, in milliseconds, so time spent waiting in the event loop is not
// counted.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

} // namespace

TEST(RepeatTimerTickRule, FirstTickAndLagCountIncludingClockWrap) {
    struct Case {
        const char* what;
        quint32 start, interval, at;
        int lag; // 0: no tick
    };
    // A tick is due once elapsed time reaches the interval, e.g. 1000 plus 150 gives 1150. Its lag
    // is elapsed divided by the interval: 400/150 gives 2 and 450/150 gives 3. From 0xFFFFFFF0,
    // 0x86 is 150 ms later across the wrap. An interval of 2^31 or more acts as 0, and the lag is
    // then the elapsed milliseconds: 12 minus 5 gives 7.
    const Case cases[] = {
        {"just before due", 1000, 150, 1149, 0},
        {"exactly due", 1000, 150, 1150, 1},
        {"one ms late", 1000, 150, 1151, 1},
        {"stall of 400 ms", 0, 150, 400, 2},
        {"stall of 449 ms", 0, 150, 449, 2},
        {"stall of 450 ms", 0, 150, 450, 3},
        {"due across the wrap", 0xFFFFFFF0u, 150, 0x86u, 1},
        {"not yet due across the wrap", 0xFFFFFFF0u, 150, 0x85u, 0},
        {"from the last ms before the wrap", 0xFFFFFFFFu, 150, 149, 1},
        {"interval 0 ticks at once", 5, 0, 5, 1},
        {"interval 0 counts elapsed ms", 5, 0, 12, 7},
        {"interval 2^31 acts as 0", 5, 0x80000000u, 5, 1},
        {"interval 2^32-1 acts as 0", 5, 0xFFFFFFFFu, 9, 4},
        {"huge elapsed time keeps LagCount at least 1", 0, 1, 0xFFFFFFFFu, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimerRig rig;
        rig.startAt(c.start, c.interval);
        EXPECT_EQ(rig.passAt(c.at), c.lag);
    }
}

TEST(RepeatTimerTickRule, NextIntervalRunsFromTheTickNotFromItsDueTime) {
    TimerRig rig;
    rig.startAt(0, 150);
    // The next due time is the tick's 400 plus 150, giving 550, not 450.
    EXPECT_EQ(rig.passAt(400), 2); // a stalled loop gives one tick, not three
    EXPECT_EQ(rig.passAt(401), 0);
    EXPECT_EQ(rig.passAt(549), 0);
    EXPECT_EQ(rig.passAt(550), 1);
    EXPECT_EQ(rig.passAt(700), 1);
    EXPECT_EQ(rig.lags.size(), 3u);
}

TEST(RepeatTimerTickRule, TicksKeepComingAcrossTheWrap) {
    TimerRig rig;
    // Starts 256 ms before the wrap, so the third tick and those after it fall past 0.
    rig.startAt(0xFFFFFF00u, 100);
    for (quint32 t = 0xFFFFFF00u + 100, n = 0; n < 6; t += 100, ++n)
        EXPECT_EQ(rig.passAt(t), 1) << "tick " << n;
}

// Any value with the top bit set is stored as 0; a fresh timer holds 1000.
TEST(RepeatTimerInterval, StoredFromSignedMaxima) {
    struct Case {
        quint32 value, interval;
    };
    const Case cases[] = {
        {0, 0}, {1, 1}, {150, 150}, {0x7FFFFFFFu, 0x7FFFFFFFu}, {0x80000000u, 0}, {0xFFFFFFFFu, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        RepeatTimer timer;
        timer.setInterval(c.value);
        EXPECT_EQ(timer.interval(), c.interval);
    }
    RepeatTimer fresh;
    EXPECT_EQ(fresh.interval(), 1000u);
}

TEST(RepeatTimerInterval, ChangeWhileTickingKeepsTheLastTickTime) {
    TimerRig rig;
    rig.startAt(0, 150);
    EXPECT_EQ(rig.passAt(150), 1);
    rig.now = 200;
    rig.timer.setInterval(100);
    // The interval change at 200 keeps the last tick at 150, so the next one is due at 150 plus
    // 100, giving 250.
    EXPECT_EQ(rig.timer.lastTickTime(), 150u);
    EXPECT_EQ(rig.passAt(249), 0);
    EXPECT_EQ(rig.passAt(250), 1);
}

TEST(RepeatTimerEnabled, CreatedInCodeItDoesNotRunUntilToggled) {
    TimerRig rig;
    EXPECT_TRUE(rig.timer.enabled());
    EXPECT_FALSE(rig.timer.armed());
    EXPECT_FALSE(rig.timer.idleAttached());
    // Already true: the timer is not armed until a false-to-true change.
    rig.timer.setEnabled(true); // equal value: nothing
    EXPECT_FALSE(rig.timer.armed());
    rig.timer.setEnabled(false);
    rig.now = 10;
    rig.timer.setEnabled(true);
    EXPECT_TRUE(rig.timer.idleAttached());
    // Enabling records the clock at that moment as the start.
    EXPECT_EQ(rig.timer.lastTickTime(), 10u);
}

// Between loading and loaded, setEnabled only records the value. loaded arms the timer with the
// clock at that time, so 40 plus the default 1000 gives 1040.
TEST(RepeatTimerEnabled, LoadingDefersToItsEnd) {
    {
        // As the main window stores it: loading sets Enabled false and nothing starts.
        RepeatTimer timer;
        timer.loading();
        timer.setEnabled(false);
        timer.loaded();
        // The stored value ends false, so nothing is armed.
        EXPECT_FALSE(timer.armed());
    }
    {
        TimerRig rig;
        rig.timer.loading();
        rig.timer.setEnabled(false);
        rig.timer.setEnabled(true);
        EXPECT_FALSE(rig.timer.armed());
        rig.now = 40;
        rig.timer.loaded();
        EXPECT_TRUE(rig.timer.idleAttached());
        EXPECT_EQ(rig.passAt(1039), 0);
        EXPECT_EQ(rig.passAt(1040), 1);
    }
}

TEST(RepeatTimerEnabled, EnablingAgainDoesNotRestartAndDisablingStopsAtOnce) {
    TimerRig rig;
    rig.startAt(0, 150);
    rig.now = 100;
    // Enabling again at 100 does not restart the interval; the tick is still due at 150.
    rig.timer.setEnabled(true);
    EXPECT_EQ(rig.passAt(150), 1);

    rig.timer.setEnabled(false);
    EXPECT_FALSE(rig.timer.armed());
    EXPECT_FALSE(rig.timer.idleAttached());
    // Detached at once, so even a long-overdue pass gives nothing.
    EXPECT_EQ(rig.passAt(10000), 0);
    EXPECT_EQ(rig.lags.size(), 1u);
}

TEST(RepeatTimerActiveOnly, HeldWhileInactiveAndRestartedByActivation) {
    TimerRig rig;
    // Inactive application: the timer is armed but held, not attached.
    rig.timer.activationHook(false);
    rig.startAt(0, 150);
    EXPECT_TRUE(rig.timer.armed());
    EXPECT_FALSE(rig.timer.idleAttached()); // Held

    rig.now = 5000;
    rig.timer.activationHook(true);
    EXPECT_TRUE(rig.timer.idleAttached());
    // Activation at 5000 restarts the interval from there, so the tick is due at 5150.
    EXPECT_EQ(rig.passAt(5149), 0); // the inactive time is not counted
    EXPECT_EQ(rig.passAt(5150), 1);

    rig.now = 5200;
    rig.timer.activationHook(false);
    EXPECT_FALSE(rig.timer.idleAttached());
    // Deactivation detaches the timer but leaves it armed.
    EXPECT_TRUE(rig.timer.armed());
}

TEST(RepeatTimerActiveOnly, SwitchingActiveOnly) {
    {
        // Off: an inactive application does not hold the ticks.
        TimerRig rig;
        rig.timer.setActiveOnly(false);
        rig.timer.activationHook(false);
        rig.startAt(0, 150);
        EXPECT_TRUE(rig.timer.idleAttached());
        EXPECT_EQ(rig.passAt(150), 1);
        // Turned on while inactive: the ticks stop at once.
        rig.timer.setActiveOnly(true);
        EXPECT_FALSE(rig.timer.idleAttached());
    }
    {
        // Turned off while held: stays held, and activation no longer attaches it; the next Arm does.
        TimerRig rig;
        rig.timer.activationHook(false);
        rig.startAt(0, 150);
        // Turning active-only off does not attach a held timer, and later activation no longer
        // does; only the next false-to-true change of Enabled arms and attaches it.
        rig.timer.setActiveOnly(false);
        EXPECT_FALSE(rig.timer.idleAttached());
        rig.timer.activationHook(true);
        EXPECT_FALSE(rig.timer.idleAttached());
        rig.timer.setEnabled(false);
        rig.timer.setEnabled(true);
        EXPECT_TRUE(rig.timer.idleAttached());
    }
}

// The rest runs the real event loop and the system clock.

TEST(RepeatTimerEventLoop, TicksAtTheIntervalAndStopsWhenDisabledInsideTheHandler) {
    RepeatTimer timer;
    timer.setActiveOnly(false);
    timer.setInterval(30);
    timer.setEnabled(false);
    std::vector<qint64> at;
    QElapsedTimer clock;
    // Disabling inside the handler at the fourth tick must stop the timer. Otherwise about
    // thirteen ticks would fit into 400 ms at a 30 ms interval.
    timer.onTimer = [&](RepeatTimer* sender, int) {
        at.push_back(clock.elapsed());
        if (at.size() == 4)
            static_cast<RepeatTimer*>(sender)->setEnabled(false);
    };
    clock.start();
    timer.setEnabled(true);
    QTest::qWait(400);
    ASSERT_EQ(at.size(), 4u);
    // 29 rather than 30 leaves room for millisecond rounding.
    EXPECT_GE(at[0], 29);
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_GE(at[i] - at[i - 1], 29);
}

TEST(RepeatTimerEventLoop, IdleWhileWaitingForTheNextTick) {
    RepeatTimer timer;
    timer.setActiveOnly(false);
    timer.setInterval(150);
    timer.setEnabled(false);
    int ticks = 0;
    timer.onTimer = [&](RepeatTimer*, int) { ++ticks; };
    timer.setEnabled(true);
    const double cpuBefore = threadCpuMs();
    // 800 ms at 150 ms gives five on-time ticks; the bounds allow 3 to 6.
    QTest::qWait(800);
    const double cpuUsed = threadCpuMs() - cpuBefore;
    // Five on time; a loaded machine may merge some late ones, never add any.
    EXPECT_GE(ticks, 3);
    EXPECT_LE(ticks, 6);
    // Under 80 ms of CPU over an 800 ms wait shows the thread sleeps between ticks.
    EXPECT_LT(cpuUsed, 80.0) << "a ticking timer must not keep a core busy";
}

TEST(RepeatTimerEventLoop, StalledLoopGivesOneLateTick) {
    RepeatTimer timer;
    timer.setActiveOnly(false);
    timer.setInterval(50);
    timer.setEnabled(false);
    std::vector<int> lags;
    timer.onTimer = [&](RepeatTimer* sender, int lag) {
        lags.push_back(lag);
        static_cast<RepeatTimer*>(sender)->setEnabled(false);
    };
    timer.setEnabled(true);
    // Blocks the loop for 130 ms with a 50 ms interval, so at least two intervals pass and the
    // single tick's lag is at least 2; the handler disables the timer, so only one comes.
    QThread::msleep(130); // a busy handler; a loaded machine may make it longer, never shorter
    QCoreApplication::processEvents();
    QTest::qWait(20);
    ASSERT_EQ(lags.size(), 1u);
    EXPECT_GE(lags[0], 2);
}

TEST(RepeatTimerEventLoop, WakesUpOnTimeAcrossTheClockWrap) {
    // A clock that runs in real time but wraps to 0 some 40 ms after the timer starts.
    QElapsedTimer real;
    real.start();
    // base plus elapsed overflows quint32 after 41 ms and wraps to 0 while the timer runs.
    const quint32 base = 0xFFFFFFFFu - 40;
    RepeatTimer timer(nullptr, [&] { return quint32(base + quint32(real.elapsed())); });
    timer.setActiveOnly(false);
    timer.setInterval(30);
    timer.setEnabled(false);
    std::vector<int> lags;
    timer.onTimer = [&](RepeatTimer*, int lag) { lags.push_back(lag); };
    timer.setEnabled(true);
    QElapsedTimer waited;
    waited.start();
    // Waits up to 2 s for four ticks; lags of at most 3 show the wrap neither stopped the timer
    // nor inflated the lag.
    while (lags.size() < 4 && waited.elapsed() < 2000)
        QTest::qWait(10);
    ASSERT_EQ(lags.size(), 4u);
    for (const int lag : lags)
        EXPECT_LE(lag, 3);
}

TEST(RepeatTimerEventLoop, FailingHandlerIsReportedAndTheTimerKeepsTicking) {
    RepeatTimer timer;
    timer.setActiveOnly(false);
    timer.setInterval(10);
    timer.setEnabled(false);
    int calls = 0;
    QString reported;
    timer.onTimer = [&](RepeatTimer*, int) {
        // Only the first call throws; onException receives it and the later calls show ticking
        // went on.
        if (++calls == 1)
            throw std::runtime_error("send failed");
    };
    timer.onException = [&](RepeatTimer*, std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            reported = e.what();
        }
    };
    timer.setEnabled(true);
    QElapsedTimer waited;
    waited.start();
    while (calls < 3 && waited.elapsed() < 2000)
        QTest::qWait(10);
    EXPECT_GE(calls, 3);
    EXPECT_EQ(reported, "send failed");
    // The exception left the timer armed.
    EXPECT_TRUE(timer.armed());
}

TEST(RepeatTimerEventLoop, HeldUntilTheApplicationIsActivated) {
    // The test needs an inactive start, so it is skipped otherwise.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive)
        GTEST_SKIP() << "the application is already active";
    RepeatTimer timer;
    timer.setEnabled(false);
    // The false-to-true change arms the timer, but the inactive application keeps it detached.
    timer.setEnabled(true);
    EXPECT_TRUE(timer.armed());
    EXPECT_FALSE(timer.idleAttached());

    // Activating a window of the program makes the application active.
    QWindow window;
    window.resize(50, 50);
    window.show();
    window.requestActivate();
    QElapsedTimer waited;
    waited.start();
    while (QGuiApplication::applicationState() != Qt::ApplicationActive && waited.elapsed() < 2000)
        QTest::qWait(10);
    // Skipped when the platform never reports activation within 2 s.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        GTEST_SKIP() << "this platform plugin reports no activation";
    EXPECT_TRUE(timer.idleAttached());
}
