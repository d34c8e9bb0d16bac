#include "core/timer/repeat_timer.h"

#include <QGuiApplication>
#include <QtDebug>

#include <algorithm>
#include <limits>

namespace zappit {
namespace {

QGuiApplication* guiApplication() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

} // namespace

RepeatTimer::RepeatTimer(QObject* owner, MsClockSource clock) : QObject(owner), clock_(std::move(clock)) {
    setInterval(1000);
    idlePass_.setSingleShot(true);
    idlePass_.setTimerType(Qt::PreciseTimer);
    connect(&idlePass_, &QTimer::timeout, this, &RepeatTimer::runIdlePass);
    // Without a GUI application there is no activation to follow: the program counts as active.
    if (auto* app = guiApplication()) {
        applicationActive_ = QGuiApplication::applicationState() == Qt::ApplicationActive;
        connect(app, &QGuiApplication::applicationStateChanged, this, &RepeatTimer::applicationStateChanged);
    }
}

RepeatTimer::~RepeatTimer() {
    disarm();
}

void RepeatTimer::setActiveOnly(bool value) {
    if (value == activeOnly_)
        return;
    activeOnly_ = value;
    if (value && armed_ && !applicationActive_)
        detachIdle();
}

void RepeatTimer::setEnabled(bool value) {
    if (value == enabled_)
        return;
    enabled_ = value;
    if (loading_)
        return;
    if (value)
        arm();
    else
        disarm();
}

void RepeatTimer::setInterval(quint32 value) {
    if (value == interval_)
        return;
    const qint32 asSigned = qint32(value);
    interval_ = quint32(std::max<qint32>(asSigned, 0));
    // The running interval keeps its start; only the moment of the next due tick moves.
    if (idleAttached_)
        scheduleNextPass();
}

void RepeatTimer::loading() {
    loading_ = true;
}

void RepeatTimer::loaded() {
    loading_ = false;
    if (enabled_)
        arm();
}

void RepeatTimer::idleTick() {
    const quint32 now = clock_();
    const quint32 elapsed = now - lastTickTime_;
    if (elapsed < interval_)
        return;
    lastTickTime_ = now;
    // The lag count is how many intervals have passed since the last tick; a zero interval counts single
    // milliseconds.
    const qint32 lagCount = qint32(elapsed / std::max<quint32>(interval_, 1));
    notifyTimer(std::max<qint32>(lagCount, 1));
}

void RepeatTimer::activationHook(bool active) {
    applicationActive_ = active;
    if (!armed_ || !activeOnly_)
        return;
    if (active)
        attachIdle();
    else
        detachIdle();
}

void RepeatTimer::notifyTimer(int lagCount) {
    if (onTimer)
        onTimer(this, lagCount);
}

void RepeatTimer::arm() {
    disarm();
    if (!activeOnly_ || applicationActive_)
        attachIdle();
    armed_ = true;
}

void RepeatTimer::disarm() {
    if (!armed_)
        return;
    detachIdle();
    armed_ = false;
}

void RepeatTimer::attachIdle() {
    lastTickTime_ = clock_();
    idleAttached_ = true;
    scheduleNextPass();
}

void RepeatTimer::detachIdle() {
    idleAttached_ = false;
    idlePass_.stop();
}

void RepeatTimer::scheduleNextPass() {
    const quint32 elapsed = clock_() - lastTickTime_;
    const quint32 remaining = elapsed >= interval_ ? 0 : interval_ - elapsed;
    // The interval is at most 2^31 - 1, so remaining fits an int.
    idlePass_.start(int(std::min<quint32>(remaining, std::numeric_limits<int>::max())));
}

void RepeatTimer::runIdlePass() {
    try {
        idleTick();
    } catch (...) {
        if (onException)
            onException(this, std::current_exception());
        else
            qWarning("Zappit timer: the tick handler failed");
    }
    // The handler may have stopped or restarted the timer; only a still attached timer polls again.
    if (idleAttached_ && !idlePass_.isActive())
        scheduleNextPass();
}

void RepeatTimer::applicationStateChanged(Qt::ApplicationState state) {
    const bool active = state == Qt::ApplicationActive;
    if (active != applicationActive_)
        activationHook(active);
}

} // namespace zappit
