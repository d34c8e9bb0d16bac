#pragma once

#include <Qt>

namespace zappit {

// The pointer takes this shape over every window of the program while the object lives: the busy
// one while the thread waits for a device, the arrow again over a message box shown meanwhile.
class OverrideCursor {
public:
    explicit OverrideCursor(Qt::CursorShape shape);
    ~OverrideCursor();
    OverrideCursor(const OverrideCursor&) = delete;
    OverrideCursor& operator=(const OverrideCursor&) = delete;
};

} // namespace zappit
