#pragma once

#include <QtGlobal>

#include <functional>

namespace zappit {

// A millisecond clock source. Timers take one of these so their tick rule can be driven by a fake clock.
using MsClockSource = std::function<quint32()>;

// The system's millisecond clock: monotonic, 1 ms resolution, wrapping to 0 after 2^32 ms (about 49.7
// days). Callers compute elapsed times in unsigned 32-bit arithmetic, which stays right across the wrap.
class MsClock {
public:
    static quint32 now() noexcept;
};

} // namespace zappit
