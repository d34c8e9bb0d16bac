#pragma once

#include "core/platform/time/ms_clock.h"

#include <QObject>
#include <QTimer>

#include <exception>
#include <functional>

namespace zappit {

class RepeatTimer;

using RepeatTimerHandler = std::function<void(RepeatTimer* sender, int lagCount)>;
using RepeatTimerFailureHandler = std::function<void(RepeatTimer* sender, std::exception_ptr error)>;

// A millisecond timer that ticks from the event loop, tells each tick how late it is (its lag count), and can
// hold its ticks while another application is active (activeOnly).
//
// The tick rule polls a millisecond clock; it is bound to the event loop by a single-shot precise QTimer
// aimed at the moment the next tick is due, rather than by a zero-interval timer that would keep a
// processor core busy for as long as the timer runs. Ticks still come within about a millisecond of
// being due whenever the event loop is free, and a stalled loop still yields one late tick with a
// larger lag count, never a burst.
class RepeatTimer : public QObject {
    Q_OBJECT

public:
    explicit RepeatTimer(QObject* owner = nullptr, MsClockSource clock = &MsClock::now);
    ~RepeatTimer() override;

    bool activeOnly() const noexcept { return activeOnly_; }
    void setActiveOnly(bool value);

    // True after construction, yet a timer made in code does not run until enabled goes from false to
    // true, or loading ends with it true.
    bool enabled() const noexcept { return enabled_; }
    void setEnabled(bool value);

    // Values of 2^31 and above read as negative numbers and are stored as 0.
    quint32 interval() const noexcept { return interval_; }
    void setInterval(quint32 value);

    // Between loading() and loaded(), enabled is only recorded; loaded() then starts the timer if it is
    // enabled. This is how a timer restored from stored settings starts.
    void loading();
    void loaded();
    bool isLoading() const noexcept { return loading_; }

    bool armed() const noexcept { return armed_; }
    // Ticking: armed and not held back by an inactive application.
    bool idleAttached() const noexcept { return idleAttached_; }
    bool applicationActive() const noexcept { return applicationActive_; }
    quint32 lastTickTime() const noexcept { return lastTickTime_; }

    // The tick rule: one pass of the event loop's idle processing.
    void idleTick();
    // The application gained (true) or lost the activation; wired to QGuiApplication's state changes.
    void activationHook(bool active);

    RepeatTimerHandler onTimer;
    // An exception thrown by onTimer while the event loop drove the tick; the timer stays armed. Without
    // a handler the exception's text is logged, since throwing through Qt's event loop is not allowed.
    RepeatTimerFailureHandler onException;

private:
    void notifyTimer(int lagCount);
    void arm();
    void disarm();
    void attachIdle();
    void detachIdle();
    void scheduleNextPass();
    void runIdlePass();
    void applicationStateChanged(Qt::ApplicationState state);

    MsClockSource clock_;
    QTimer idlePass_;
    bool activeOnly_ = true;
    bool enabled_ = true;
    bool armed_ = false;
    bool idleAttached_ = false;
    bool loading_ = false;
    bool applicationActive_ = true;
    quint32 interval_ = 0;
    quint32 lastTickTime_ = 0;
};

} // namespace zappit
