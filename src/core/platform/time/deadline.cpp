/*
 * Counts a task's time left on clock_, less paused spans: paused_ sums finished pauses and
 * pausedSince_ marks where the open outermost Pause began.
 */
#include "core/platform/time/deadline.h"

namespace zappit {

Deadline::Deadline(std::chrono::milliseconds total, Clock clock)
    : total_(total), clock_(std::move(clock)), start_(clock_()) {}

std::chrono::milliseconds Deadline::remaining() const {
    const auto now = clock_();
    const auto pausedNow = pausedSince_ ? now - *pausedSince_ : std::chrono::steady_clock::duration{};
    // Example: a total of 10 s, with 3 s since start_ and 1 s paused, gives 2 s used and 8 s left;
    // the result never drops below zero.
    const auto used = now - start_ - paused_ - pausedNow;
    return std::max(std::chrono::milliseconds::zero(),
                    total_ - std::chrono::duration_cast<std::chrono::milliseconds>(used));
}

void Deadline::restart() {
    start_ = clock_();
    paused_ = {};
    // An open pause restarts at start_ too, so time before the restart is not subtracted again.
    if (pausedSince_)
        pausedSince_ = start_;
}

Deadline::Pause::Pause(Deadline& deadline) : deadline_(deadline) {
    if (deadline_.pauses_++ == 0)
        deadline_.pausedSince_ = deadline_.clock_();
}

Deadline::Pause::~Pause() {
    if (--deadline_.pauses_ == 0) {
        deadline_.paused_ += deadline_.clock_() - *deadline_.pausedSince_;
        deadline_.pausedSince_.reset();
    }
}

} // namespace zappit
