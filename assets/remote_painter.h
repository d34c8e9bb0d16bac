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
    // The same drawing made for size pixels (a screen with finer pixels, or the picture stretched as
    // it is shown): drawn at that size rather than scaled from the 185 x 655 one, so its edges and
    // text stay sharp.
    static QImage picture(QSize size);
    // size x size with transparency; the one drawing at every size, 64 being the one the program carries.
    static QImage icon(int size = 64);
    // The sizes of the desktop theme's icons (hicolor), each a square of that many pixels.
    static constexpr int themeIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
};

} // namespace zappit
