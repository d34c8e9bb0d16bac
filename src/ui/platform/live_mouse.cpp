#include "ui/platform/live_mouse.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

namespace zappit {
namespace {

Display* x11Display() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

} // namespace

bool LiveMouse::leftButtonDown() {
    if (Display* display = x11Display()) {
        Window root = 0;
        Window child = 0;
        int rootX = 0;
        int rootY = 0;
        int windowX = 0;
        int windowY = 0;
        unsigned int mask = 0;
        // The mask is valid even when the pointer is on another screen and the call returns False.
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX, &windowY,
                      &mask);
        return (mask & Button1Mask) != 0;
    }
    return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
}

} // namespace zappit
