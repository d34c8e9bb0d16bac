#pragma once

#include <QImage>

namespace zappit {

// Draws the remote's picture and the program icon. Fonts come from files of fonts-liberation and
// fonts-dejavu rather than from the desktop's font settings, so the drawing is the same on every machine.
class RemotePainter {
public:
    // The picture is stored as a JPEG of this quality.
    static constexpr int jpegQuality = 92;

    // 185 x 655, opaque: the remote on black, its buttons on the spots of RemoteLayout.
    static QImage picture();
    // 64 x 64 with transparency.
    static QImage icon();
};

} // namespace zappit
