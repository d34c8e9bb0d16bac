#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

namespace zappit {

// One bound on a task of several waits: each wait takes the smaller of its own bound and the time
// left. Time spent waiting for the user (a modal window) is not the task's, so the count can be
// paused while it lasts.
class Deadline {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit Deadline(std::chrono::milliseconds total, Clock clock = &std::chrono::steady_clock::now);

    std::chrono::milliseconds remaining() const;
    bool expired() const { return remaining() <= std::chrono::milliseconds::zero(); }
    // The bound for a wait whose own bound is `own`.
    std::chrono::milliseconds within(std::chrono::milliseconds own) const {
        return std::min(own, remaining());
    }
    // The whole time again, from now: after a step the user took part in.
    void restart();

    // Stops the count while it lives; pauses nest.
    class Pause {
    public:
        explicit Pause(Deadline& deadline);
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        Deadline& deadline_;
    };

private:
    std::chrono::milliseconds total_;
    Clock clock_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::duration paused_{};
    std::optional<std::chrono::steady_clock::time_point> pausedSince_;
    int pauses_ = 0;
};

} // namespace zappit
