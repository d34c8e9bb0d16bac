#pragma once

#include <QString>

#include <chrono>
#include <functional>

namespace zappit {

class RepeatTimer;

// Resending a held button's command. The first send is the press's own; once it has gone through,
// arm() waits a moment and starts the timer, whose ticks resend for as long as the left button is
// physically down. The button is read live at each tick, so a release still waiting in the event
// queue already stops the sends.
class PressAndHold {
public:
    // Sends an IRCC code and waits for the device's answer; throws Error on failure.
    using Sender = std::function<void(const QString& code)>;
    // Blocks the calling thread without running the event loop.
    using Pause = std::function<void(std::chrono::milliseconds)>;
    // The left mouse button's state now, not as the last processed event left it.
    using LiveButton = std::function<bool()>;

    static constexpr std::chrono::milliseconds kArmPause{200};
    static constexpr quint32 kInterval = 150;

    // The timer must outlive this object; its ticks are to call tick().
    PressAndHold(RepeatTimer& timer, Sender sender, Pause pause, LiveButton leftButtonDown);

    // After the first send of a repeating button succeeded.
    void arm(const QString& code);
    // A tick of the timer. Its lateness is ignored: a late tick sends once. A failed send stops the
    // repeat and is thrown to the caller.
    void tick();
    // Any mouse button released on the picture.
    void release();

    const QString& repeatCode() const { return repeatCode_; }

private:
    RepeatTimer& timer_;
    Sender sender_;
    Pause pause_;
    LiveButton leftButtonDown_;
    QString repeatCode_;
};

} // namespace zappit
