#include "core/picture/spot_region.h"

#include <QPolygonF>

#include <algorithm>
#include <utility>

namespace zappit {

namespace {

using Wide = __int128;

// Sizes at which the exact ellipse test could overflow 128 bits; only a corrupt block holds them.
constexpr qint64 ExactLimit = qint64(1) << 31;

} // namespace

SpotRegion::SpotRegion(Kind kind, qint64 left, qint64 top, qint64 right, qint64 bottom)
    : kind_(kind), left_(left), top_(top), right_(right), bottom_(bottom) {}

SpotRegion SpotRegion::rectangle(qint32 left, qint32 top, qint32 right, qint32 bottom) {
    // A reversed rectangle holds nothing, as its spot's own test says.
    return SpotRegion(Kind::Rectangle, left, top, std::max<qint64>(left, right),
                      std::max<qint64>(top, bottom));
}

SpotRegion SpotRegion::ellipse(qint32 left, qint32 top, qint32 right, qint32 bottom) {
    return SpotRegion(Kind::Ellipse, std::min(left, right), std::min(top, bottom), std::max(left, right),
                      std::max(top, bottom));
}

SpotRegion SpotRegion::polygon(std::vector<QPoint> points) {
    qint64 left = 0, top = 0, right = 0, bottom = 0;
    if (!points.empty()) {
        const auto [minX, maxX] = std::minmax_element(points.begin(), points.end(),
                                                      [](QPoint a, QPoint b) { return a.x() < b.x(); });
        const auto [minY, maxY] = std::minmax_element(points.begin(), points.end(),
                                                      [](QPoint a, QPoint b) { return a.y() < b.y(); });
        left = minX->x();
        right = maxX->x();
        top = minY->y();
        bottom = maxY->y();
    }
    SpotRegion region(Kind::Polygon, left, top, right, bottom);
    region.points_ = std::move(points);
    return region;
}

bool SpotRegion::contains(QPoint p) const {
    // Outside the bounds no pixel centre can be inside; this also keeps a sweep over many spots cheap.
    if (p.x() < left_ || p.x() >= right_ || p.y() < top_ || p.y() >= bottom_)
        return false;
    // Doubled coordinates put the pixel centre on integers.
    const qint64 x2 = 2 * qint64(p.x()) + 1;
    const qint64 y2 = 2 * qint64(p.y()) + 1;
    switch (kind_) {
    case Kind::Rectangle:
        return true;
    case Kind::Ellipse:
        return ellipseContains(x2, y2);
    case Kind::Polygon:
        return polygonContains(x2, y2);
    }
    return false;
}

bool SpotRegion::ellipseContains(qint64 x2, qint64 y2) const {
    // Inside when (dx / w)^2 + (dy / h)^2 <= 1, with the centre and both diameters doubled like the point.
    const qint64 w = right_ - left_;
    const qint64 h = bottom_ - top_;
    const qint64 dx = x2 - (left_ + right_);
    const qint64 dy = y2 - (top_ + bottom_);
    if (w < ExactLimit && h < ExactLimit) {
        const Wide ww = Wide(w) * w, hh = Wide(h) * h;
        return Wide(dx) * dx * hh + Wide(dy) * dy * ww <= ww * hh;
    }
    const long double fx = static_cast<long double>(dx) / w;
    const long double fy = static_cast<long double>(dy) / h;
    return fx * fx + fy * fy <= 1.0L;
}

bool SpotRegion::polygonContains(qint64 x2, qint64 y2) const {
    // Counts the edges that a ray from the point to the right crosses. The ray's doubled Y is odd and
    // every doubled vertex Y is even, so the ray never passes through a vertex.
    bool inside = false;
    const size_t n = points_.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const qint64 xi = 2 * qint64(points_[i].x()), yi = 2 * qint64(points_[i].y());
        const qint64 xj = 2 * qint64(points_[j].x()), yj = 2 * qint64(points_[j].y());
        if ((yi > y2) == (yj > y2))
            continue;
        // x2 < xi + (y2 - yi) * (xj - xi) / (yj - yi), multiplied out with the sign of (yj - yi).
        const Wide lhs = Wide(x2 - xi) * (yj - yi);
        const Wide rhs = Wide(y2 - yi) * (xj - xi);
        if (yj > yi ? lhs < rhs : lhs > rhs)
            inside = !inside;
    }
    return inside;
}

QRect SpotRegion::boundingRect() const {
    if (right_ <= left_ || bottom_ <= top_)
        return {};
    return QRect(QPoint(int(left_), int(top_)), QPoint(int(right_ - 1), int(bottom_ - 1)));
}

QPainterPath SpotRegion::path() const {
    QPainterPath path;
    const QRectF box(QPointF(left_, top_), QPointF(right_, bottom_));
    switch (kind_) {
    case Kind::Rectangle:
        path.addRect(box);
        break;
    case Kind::Ellipse:
        path.addEllipse(box);
        break;
    case Kind::Polygon: {
        QPolygonF outline;
        for (QPoint p : points_)
            outline << QPointF(p);
        path.addPolygon(outline);
        path.closeSubpath();
        path.setFillRule(Qt::OddEvenFill);
        break;
    }
    }
    return path;
}

} // namespace zappit
