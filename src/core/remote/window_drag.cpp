#include "core/remote/window_drag.h"

#include <limits>

namespace zappit {

void WindowDrag::press(QPoint pointer, QPoint window) {
    dragOrigin_ = pointer;
    windowOrigin_ = window;
}

std::optional<QPoint> WindowDrag::move(QPoint pointer) {
    std::optional<QPoint> to;
    if (moveCount_ >= kStillMoves)
        to = pointer - dragOrigin_ + windowOrigin_;
    // A drag held for hours must not wrap round into the still moves.
    if (moveCount_ < std::numeric_limits<qint32>::max())
        ++moveCount_;
    return to;
}

} // namespace zappit
