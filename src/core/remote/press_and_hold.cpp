#include "core/remote/press_and_hold.h"

#include "core/timer/repeat_timer.h"

namespace zappit {

PressAndHold::PressAndHold(RepeatTimer& timer, Sender sender, Pause pause, LiveButton leftButtonDown)
    : timer_(timer), sender_(std::move(sender)), pause_(std::move(pause)),
      leftButtonDown_(std::move(leftButtonDown)) {}

void PressAndHold::arm(const QString& code) {
    repeatCode_ = code;
    // The pause holds the event loop, so a release that came meanwhile is handled right after the
    // timer starts and stops it before its first tick.
    pause_(kArmPause);
    timer_.setEnabled(true);
}

void PressAndHold::tick() {
    if (!leftButtonDown_())
        return;
    try {
        sender_(repeatCode_);
    } catch (...) {
        // The failure is shown in a message box, which takes the release of the button; a timer left
        // running would then resend at the next left click anywhere in the program, once per tick and
        // with one more box each time.
        release();
        throw;
    }
}

void PressAndHold::release() {
    timer_.setEnabled(false);
}

} // namespace zappit
