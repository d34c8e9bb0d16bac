#pragma once

#include "app/zappit_form.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

namespace zappit::test {

// The window talks to the device off its thread: these wait, running the event loop, until it is done.
inline constexpr int kDeviceWaitMs = 30000;

inline bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(1);
    }
    return true;
}

// Until the connection under way (if any) has ended and the window has taken its outcome.
inline bool waitForConnection(TZappitForm& form, int timeoutMs = kDeviceWaitMs) {
    return waitUntil([&form] { return !form.isConnecting() && !form.isBusy(); }, timeoutMs);
}

// Until every request to the device the window made has been answered and handed back.
inline bool waitUntilIdle(TZappitForm& form, int timeoutMs = kDeviceWaitMs) {
    return waitUntil([&form] { return !form.isBusy(); }, timeoutMs);
}

} // namespace zappit::test
