#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>

#include <vector>

namespace zappit {

// The buttons of the remote picture, in the order of its stored spots block: what the picture draws
// and where a click finds a button. Image coordinates of the 185 x 655 picture.
class RemoteLayout {
public:
    enum class Shape : quint8 { polygon = 0, rectangle = 1, ellipse = 2 };

    struct Button {
        Shape shape;
        // Rectangles and the ellipse: left, top, right, bottom (right and bottom exclusive).
        int left, top, right, bottom;
        // Polygons: the vertices in order.
        std::vector<QPoint> points;
    };

    static constexpr int buttonCount = 50;
    static constexpr int pictureWidth = 185;
    static constexpr int pictureHeight = 655;

    static const std::vector<Button>& buttons();

    // The stored spots block: every button enabled, without hint, tagged with its index plus one.
    static QByteArray spotsBlock();
};

} // namespace zappit
