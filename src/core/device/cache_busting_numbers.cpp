#include "core/device/cache_busting_numbers.h"

namespace zappit {

quint32 CacheBustingNumbers::next() {
    state_ = state_ * 134775813u + 1u;
    // The high bits of the product, so the number is spread over the whole range rather than taken
    // from the generator's weak low bits.
    return static_cast<quint32>((static_cast<quint64>(state_) * range) >> 32);
}

} // namespace zappit
