#include "core/picture/hot_spot.h"

#include <algorithm>
#include <vector>

namespace zappit {

HotSpot::HotSpot(SpotShape kind) : shape(kind) {
    if (kind != spPolygon)
        coords = QList<qint32>(4, 0);
}

HotSpot::~HotSpot() {
    // A spot destroyed while its collection holds it leaves the list; being destroyed already, it must
    // not be destroyed again by the owning pointer the collection hands back.
    if (owner_)
        owner_->releaseSpot(this);
}

void HotSpot::setMaskItem(const MaskItem& item) {
    if (item.states == 0) {
        maskItem_.reset();
        return;
    }
    if (!maskItem_)
        maskItem_ = std::make_unique<MaskItem>();
    *maskItem_ = item;
}

std::optional<SpotRegion> HotSpot::createRegion() const {
    switch (shape) {
    case spRectangle:
        return SpotRegion::rectangle(coord(0), coord(1), coord(2), coord(3));
    case spEllipse:
        return SpotRegion::ellipse(coord(0), coord(1), coord(2), coord(3));
    case spPolygon: {
        std::vector<QPoint> points;
        points.reserve(static_cast<size_t>(pointCount()));
        for (qsizetype i = 0; i < pointCount(); ++i)
            points.push_back(point(i));
        return SpotRegion::polygon(std::move(points));
    }
    }
    return std::nullopt;
}

const SpotRegion* HotSpot::cachedRegion() {
    if (!region_)
        region_ = createRegion();
    return region_ ? &*region_ : nullptr;
}

bool HotSpot::outsideBounds(QPoint p) const {
    qint32 left = coord(0), top = coord(1), right = left, bottom = top;
    const qsizetype corners = shape == spPolygon ? pointCount() : 2;
    if (corners == 0)
        return true;
    for (qsizetype i = 1; i < corners; ++i) {
        left = std::min(left, coord(2 * i));
        right = std::max(right, coord(2 * i));
        top = std::min(top, coord(2 * i + 1));
        bottom = std::max(bottom, coord(2 * i + 1));
    }
    return p.x() < left || p.x() >= right || p.y() < top || p.y() >= bottom;
}

bool HotSpot::containsPoint(QPoint p) {
    if (shape == spRectangle)
        return coord(0) <= p.x() && p.x() < coord(2) && coord(1) <= p.y() && p.y() < coord(3);
    // A pointer sweep misses most spots by far: those need no region built only to be dropped again.
    if (!region_ && (shape == spPolygon || shape == spEllipse) && outsideBounds(p))
        return false;
    const SpotRegion* region = cachedRegion();
    if (region && region->contains(p))
        return true;
    freeRegion();
    return false;
}

} // namespace zappit
