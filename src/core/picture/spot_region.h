#pragma once

#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QtGlobal>

#include <vector>

namespace zappit {

// The area of a spot, in image pixels. A pixel belongs to it when the pixel's centre lies inside the
// outline, so a rectangle outline, a rectangle spot and a polygon with the same corners cover the same
// pixels, and a polygon that encloses no area covers none. Arithmetic is exact for any 32-bit input.
class SpotRegion {
public:
    static SpotRegion rectangle(qint32 left, qint32 top, qint32 right, qint32 bottom);
    // The ellipse inscribed in the box; a box of zero width or height holds nothing.
    static SpotRegion ellipse(qint32 left, qint32 top, qint32 right, qint32 bottom);
    // Even-odd rule: where a self-crossing outline overlaps itself it leaves a hole.
    static SpotRegion polygon(std::vector<QPoint> points);

    bool contains(QPoint p) const;
    // The smallest box of pixels that holds every pixel of the region; empty for an empty region.
    QRect boundingRect() const;
    // The outline, for clipping a drawing to the region.
    QPainterPath path() const;

private:
    enum class Kind { Rectangle, Ellipse, Polygon };

    SpotRegion(Kind kind, qint64 left, qint64 top, qint64 right, qint64 bottom);
    bool ellipseContains(qint64 x2, qint64 y2) const;
    bool polygonContains(qint64 x2, qint64 y2) const;

    Kind kind_;
    // Normalised bounds of the outline: left <= right, top <= bottom.
    qint64 left_, top_, right_, bottom_;
    std::vector<QPoint> points_;
};

} // namespace zappit
