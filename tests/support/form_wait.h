#pragma once

#include "ui/app/remote_window.h"
#include "support/event_loop_wait.h"

namespace zappit::test {

// The window talks to the device off its thread: these wait, running the event loop, until it is done.
inline constexpr int kDeviceWaitMs = 30000;

// Until the connection under way (if any) has ended and the window has taken its outcome.
inline bool waitForConnection(RemoteWindow& form, int timeoutMs = kDeviceWaitMs) {
    return waitUntil([&form] { return !form.isConnecting() && !form.isBusy(); }, timeoutMs);
}

// Until every request to the device the window made has been answered and handed back.
inline bool waitUntilIdle(RemoteWindow& form, int timeoutMs = kDeviceWaitMs) {
    return waitUntil([&form] { return !form.isBusy(); }, timeoutMs);
}

} // namespace zappit::test
