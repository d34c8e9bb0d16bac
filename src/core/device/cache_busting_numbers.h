#pragma once

#include <QtGlobal>

namespace zappit {

// The numbers appended to getText requests so that no cache between here and the device answers
// with an old text. A fixed linear congruential sequence that starts from zero: every run asks with
// the same numbers, and the first request of a run carries 0.
class CacheBustingNumbers {
public:
    static constexpr quint32 range = 999;

    // The next number, 0 to 998.
    quint32 next();

private:
    quint32 state_ = 0;
};

} // namespace zappit
