#include "core/picture/hot_spot.h"

#include <algorithm>
#include <vector>

namespace zappit {

HotSpot::HotSpot(SpotShape shape) : Shape(shape) {
    if (shape != spPolygon)
        Coords = QList<qint32>(4, 0);
}

HotSpot::~HotSpot() {
    // A spot destroyed while its collection holds it leaves the list; being destroyed already, it must
    // not be destroyed again by the owning pointer the collection hands back.
    if (owner_)
        owner_->releaseSpot(this);
}

void HotSpot::SetMaskItem(const MaskItem& item) {
    if (item.States == 0) {
        maskItem_.reset();
        return;
    }
    if (!maskItem_)
        maskItem_ = std::make_unique<MaskItem>();
    *maskItem_ = item;
}

void HotSpot::CopyFrom(const HotSpot& source) {
    FreeRegion();
    Coords = source.Coords;
    Shape = source.Shape;
    Hint = source.Hint;
    Enabled = source.Enabled;
    Tag = source.Tag;
}

std::optional<SpotRegion> HotSpot::CreateRegion() const {
    switch (Shape) {
    case spRectangle:
        return SpotRegion::Rectangle(Coord(0), Coord(1), Coord(2), Coord(3));
    case spEllipse:
        return SpotRegion::Ellipse(Coord(0), Coord(1), Coord(2), Coord(3));
    case spPolygon: {
        std::vector<QPoint> points;
        points.reserve(static_cast<size_t>(PointCount()));
        for (qsizetype i = 0; i < PointCount(); ++i)
            points.push_back(Point(i));
        return SpotRegion::Polygon(std::move(points));
    }
    }
    return std::nullopt;
}

const SpotRegion* HotSpot::GetRegion() {
    if (!region_)
        region_ = CreateRegion();
    return region_ ? &*region_ : nullptr;
}

bool HotSpot::OutsideBounds(QPoint p) const {
    qint32 left = Coord(0), top = Coord(1), right = left, bottom = top;
    const qsizetype corners = Shape == spPolygon ? PointCount() : 2;
    if (corners == 0)
        return true;
    for (qsizetype i = 1; i < corners; ++i) {
        left = std::min(left, Coord(2 * i));
        right = std::max(right, Coord(2 * i));
        top = std::min(top, Coord(2 * i + 1));
        bottom = std::max(bottom, Coord(2 * i + 1));
    }
    return p.x() < left || p.x() >= right || p.y() < top || p.y() >= bottom;
}

bool HotSpot::ContainsPoint(QPoint p) {
    if (Shape == spRectangle)
        return Coord(0) <= p.x() && p.x() < Coord(2) && Coord(1) <= p.y() && p.y() < Coord(3);
    // A pointer sweep misses most spots by far: those need no region built only to be dropped again.
    if (!region_ && (Shape == spPolygon || Shape == spEllipse) && OutsideBounds(p))
        return false;
    const SpotRegion* region = GetRegion();
    if (region && region->Contains(p))
        return true;
    FreeRegion();
    return false;
}

} // namespace zappit
