#pragma once

#include "core/picture/mask_item.h"
#include "core/picture/spot_region.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace zappit {

class HotSpots;
class HotSpot;

// What holds a spot: it lets a spot go without freeing it, when the spot is destroyed or moves to
// another holder.
class HotSpotOwner {
public:
    virtual void releaseSpot(HotSpot* spot) = 0;

protected:
    virtual ~HotSpotOwner() = default;
};

// Stored in one byte; a block may hold other values, which give a spot that no hit test finds.
enum SpotShape : quint8 { spPolygon = 0, spRectangle = 1, spEllipse = 2 };

// One clickable area of a picture, in the picture's own pixel coordinates.
class HotSpot {
public:
    explicit HotSpot(SpotShape kind);
    // A spot that still belongs to a collection leaves it first.
    ~HotSpot();
    HotSpot(const HotSpot&) = delete;
    HotSpot& operator=(const HotSpot&) = delete;

    // Left, Top, Right, Bottom for a rectangle or an ellipse's box; X, Y of each vertex for a polygon.
    QList<qint32> coords;
    SpotShape shape;
    // Stored as the 8-bit text it was written with.
    QByteArray hint;
    qint32 tag = 0;
    bool enabled = true;

    HotSpotOwner* owner() const { return owner_; }
    const MaskItem* maskItem() const { return maskItem_.get(); }
    // An item with no states removes the spot's mask item.
    void setMaskItem(const MaskItem& item);

    qsizetype pointCount() const { return coords.size() / 2; }
    QPoint point(qsizetype i) const { return QPoint(coords[2 * i], coords[2 * i + 1]); }

    // A fresh region of the shape, or none for an unknown shape value.
    std::optional<SpotRegion> createRegion() const;
    // The cached region, made on first use.
    const SpotRegion* cachedRegion();
    void freeRegion() { region_.reset(); }
    bool hasCachedRegion() const { return region_.has_value(); }

    // A rectangle holds its left and top edges but not its right and bottom ones. For the other shapes
    // a miss drops the cached region, so only the spots that held the last point keep one.
    bool containsPoint(QPoint p);

private:
    friend class HotSpots;

    qint32 coord(qsizetype i) const { return i < coords.size() ? coords[i] : 0; }
    // Outside the box of the coordinates, where no shape holds a pixel.
    bool outsideBounds(QPoint p) const;

    HotSpotOwner* owner_ = nullptr;
    std::optional<SpotRegion> region_;
    std::unique_ptr<MaskItem> maskItem_;
};

} // namespace zappit
