#include "core/platform/time/ms_clock.h"

#include <ctime>

namespace zappit {

quint32 MsClock::now() noexcept {
    timespec ts{};
    // CLOCK_MONOTONIC never jumps with wall-clock changes, so an interval cannot run backwards.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const quint64 ms = quint64(ts.tv_sec) * 1000u + quint64(ts.tv_nsec) / 1000000u;
    return quint32(ms);
}

} // namespace zappit
