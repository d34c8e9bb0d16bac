/*
 * Keeps a picture's hot spots in an owning vector and answers hit tests with the first enabled
 * spot under a point. It also writes and reads two little-endian blocks, one holding the spots and
 * one holding their mask items. add sets a spot's owner_ to this collection, and remove clears it.
 * That link lets a spot leave its collection through releaseSpot when it is destroyed or handed to
 * another collection. Mask items name spots by index, so readSpots has to run before
 * readMaskItems.
 */
#include "core/picture/hot_spots.h"

#include "core/picture/spots_block_reader.h"
#include "core/picture/spots_block_writer.h"
#include "core/picture/hot_spot_image.h"
#include "core/platform/error.h"

#include <QtEndian>

#include <algorithm>
#include <array>

namespace zappit {

namespace {

// The size of a mask item's origin data as it is written: two points of two 32-bit values.
constexpr qint32 OriginDataSize = 16;

// Reads the fields that follow the shape byte: tag, enabled byte, hint length and bytes, then
// coordinates. Any shape other than a polygon, unknown values included, reads four values into the
// four slots its constructor made.
void ReadSpotFields(SpotsBlockReader& reader, HotSpot& spot) {
    spot.tag = reader.readInt32();
    spot.enabled = reader.readByte() != 0;
    const qint32 hintLength = reader.readInt32();
    spot.hint = reader.readBytes(hintLength);
    if (spot.shape != spPolygon) {
        for (int i = 0; i < 4; ++i)
            spot.coords[i] = reader.readInt32();
        return;
    }
    // Each point takes two 32-bit values, 8 bytes, so for example 3 points need 24 bytes left in
    // the block.
    const qint32 points = reader.readInt32();
    // Checked before sizing the list, so a corrupt count cannot claim memory the block does not hold.
    if (points < 0 || qint64(points) * 8 > reader.remaining())
        throw Error(QStringLiteral("Stream read error"));
    spot.coords.resize(2 * qsizetype(points));
    for (qint32& value : spot.coords)
        value = reader.readInt32();
}

// Writes the same layout that ReadSpotFields reads, with the shape byte first. A non-polygon whose
// coordinate list is short gets zeros in the missing slots.
void WriteSpotRecord(SpotsBlockWriter& writer, const HotSpot& spot) {
    writer.writeByte(spot.shape);
    writer.writeInt32(spot.tag);
    writer.writeByte(spot.enabled ? 1 : 0);
    writer.writeInt32(qint32(spot.hint.size()));
    writer.writeBytes(spot.hint);
    if (spot.shape != spPolygon) {
        for (qsizetype i = 0; i < 4; ++i)
            writer.writeInt32(i < spot.coords.size() ? spot.coords[i] : 0);
        return;
    }
    // pointCount halves the list size, so an odd trailing coordinate is never written.
    const qsizetype points = spot.pointCount();
    writer.writeInt32(qint32(points));
    for (qsizetype i = 0; i < 2 * points; ++i)
        writer.writeInt32(spot.coords[i]);
}

// The 16 bytes hold the hover x and y, then the pressed x and y, each as a little-endian 32-bit
// value.
MaskItem DecodeOrigins(quint8 states, const std::array<char, OriginDataSize>& data) {
    MaskItem item;
    item.states = states;
    for (int state = 0; state < 2; ++state) {
        const char* point = data.data() + 8 * state;
        item.origins[state] = QPoint(qFromLittleEndian<qint32>(point), qFromLittleEndian<qint32>(point + 4));
    }
    return item;
}

} // namespace

// Clearing sends each spot through remove, so the image forgets every spot before it is freed.
HotSpots::~HotSpots() {
    clear();
}

qsizetype HotSpots::indexOf(const HotSpot* spot) const {
    const auto it =
        std::find_if(items_.begin(), items_.end(), [spot](const auto& held) { return held.get() == spot; });
    return it == items_.end() ? -1 : qsizetype(it - items_.begin());
}

// Each removed pointer is discarded here and so deletes its spot. By then owner_ is null, so the
// spot's destructor does not call back into the collection.
void HotSpots::clear() {
    while (!items_.empty())
        (void)remove(items_.back().get());
}

// Adding a spot already held here removes it first and appends it again, so it moves to the end.
HotSpot* HotSpots::add(std::unique_ptr<HotSpot> spot) {
    // Another collection's owning pointer gives way to the one handed in here.
    if (spot->owner_)
        spot->owner_->releaseSpot(spot.get());
    spot->owner_ = this;
    items_.push_back(std::move(spot));
    return items_.back().get();
}

// release() gives up ownership without deleting. The caller is either the spot's own destructor or
// another collection that now owns it, so deleting here would free the spot twice.
void HotSpots::releaseSpot(HotSpot* spot) {
    (void)remove(spot).release();
}

std::unique_ptr<HotSpot> HotSpots::remove(HotSpot* spot) {
    if (image_)
        image_->spotLeaving(spot);
    const qsizetype index = indexOf(spot);
    if (index < 0)
        return nullptr;
    std::unique_ptr<HotSpot> removed = std::move(items_[size_t(index)]);
    items_.erase(items_.begin() + index);
    removed->owner_ = nullptr;
    return removed;
}

// Disabled spots are skipped before containsPoint can build a region for them.
qsizetype HotSpots::indexAt(QPoint p) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        HotSpot* spot = items_[i].get();
        if (spot->enabled && spot->containsPoint(p))
            return qsizetype(i);
    }
    return -1;
}

HotSpot* HotSpots::spotAt(QPoint p) const {
    const qsizetype index = indexAt(p);
    return index < 0 ? nullptr : items_[size_t(index)].get();
}

QByteArray HotSpots::writeSpots() const {
    SpotsBlockWriter writer;
    // A leading zero marks the layout with shape bytes; readSpots uses it to tell this layout from
    // the older one.
    writer.writeInt32(0);
    writer.writeInt32(qint32(count()));
    for (const auto& spot : items_)
        WriteSpotRecord(writer, *spot);
    return writer.block();
}

void HotSpots::readSpots(const QByteArray& block) {
    clear();
    SpotsBlockReader reader(block);
    const qint32 first = reader.readInt32();
    // An older layout starts with the count itself and has no shape bytes.
    const bool hasShapes = first == 0;
    const qint32 count = hasShapes ? reader.readInt32() : first;
    // No room is reserved for the count: a corrupt one runs out of bytes long before it runs out of memory.
    for (qint32 i = 0; i < count; ++i) {
        // In the older layout every spot is a polygon, shape value 0.
        const auto shape = static_cast<SpotShape>(hasShapes ? reader.readByte() : 0);
        // The spot joins the collection before its fields are read, so a read error leaves it in
        // place.
        HotSpot* spot = add(std::make_unique<HotSpot>(shape));
        ReadSpotFields(reader, *spot);
    }
}

QByteArray HotSpots::writeMaskItems() const {
    SpotsBlockWriter writer;
    // Layout: origin data size, item count, then for each item its spot index, states byte and
    // origin data. Only spots that have a mask item are written.
    writer.writeInt32(OriginDataSize);
    std::vector<qsizetype> indices;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->maskItem())
            indices.push_back(qsizetype(i));
    writer.writeInt32(qint32(indices.size()));
    for (qsizetype index : indices) {
        const MaskItem& item = *items_[size_t(index)]->maskItem();
        writer.writeInt32(qint32(index));
        writer.writeByte(item.states);
        for (QPoint origin : item.origins) {
            writer.writeInt32(origin.x());
            writer.writeInt32(origin.y());
        }
    }
    return writer.block();
}

void HotSpots::readMaskItems(const QByteArray& block) {
    SpotsBlockReader reader(block);
    const qint32 size = reader.readInt32();
    if (size < 0)
        throw Error(QStringLiteral("Stream read error"));
    // A larger size from another layout has its extra bytes skipped. For example, a size of 24
    // keeps 16 and skips 8. A size of 8 reads only the hover origin and leaves the pressed origin
    // at 0, 0.
    const qint32 kept = std::min(size, OriginDataSize);
    const qint64 surplus = qint64(size) - kept;
    const qint32 itemCount = reader.readInt32();
    for (qint32 i = 0; i < itemCount; ++i) {
        const qint32 index = reader.readInt32();
        if (index < 0)
            continue;
        // Only the hover and pressed bits are kept.
        const quint8 states = reader.readByte() & 0x03;
        std::array<char, OriginDataSize> data{};
        reader.readInto(data.data(), kept);
        reader.skip(surplus);
        // An index at or past the spot count has its bytes consumed but dropped. States of 0
        // remove the spot's mask item through setMaskItem.
        if (index < count())
            items_[size_t(index)]->setMaskItem(DecodeOrigins(states, data));
    }
}

} // namespace zappit
