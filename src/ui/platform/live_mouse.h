#pragma once

namespace zappit {

// The live state of the mouse buttons, asked of the window system at the moment of the call rather
// than taken from the last processed event.
class LiveMouse {
public:
    // On X11 the server is asked (XQueryPointer); elsewhere Qt's view of the buttons is the best
    // there is.
    static bool leftButtonDown();
};

} // namespace zappit
