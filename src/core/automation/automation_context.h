#pragma once

#include "core/commands/command_slots.h"
#include "core/device/device_session.h"
#include "core/device/device_waker.h"

#include <exception>
#include <functional>

namespace zappit {

// What automation calls work on: the automation objects keep no state of their own, so every call
// reaches the device controller's session, the main window's command slots and the window itself.
struct AutomationContext {
    using DeviceJob = std::function<void(DeviceSession&)>;
    using JobDone = std::function<void(std::exception_ptr)>;

    DeviceSession& session;
    const CommandSlots& commandSlots;
    // Hides the main window when true, shows it when false.
    std::function<void(bool hidden)> setFormHidden;
    // Wakes the device; done is told how that ended. May call done before returning.
    std::function<void(std::function<void(const WakeResult&)> done)> wakeDevice = {};
    // The same for power on, even while the device is connected: it did not answer the call to switch on.
    std::function<void(std::function<void(const WakeResult&)> done)> wakeForPower = {};
    // After every power action: the window reads the device's power again.
    std::function<void()> powerChanged = {};
    // Runs a job on the device's thread, in order with the window's own exchanges, and tells done
    // on this thread what it threw. Unset, calls over D-Bus run on `session` here and now.
    std::function<void(DeviceJob, JobDone)> runOnDevice = {};
};

} // namespace zappit
