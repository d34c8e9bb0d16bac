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

void ReadSpotFields(SpotsBlockReader& reader, HotSpot& spot) {
    spot.Tag = reader.ReadInt32();
    spot.Enabled = reader.ReadByte() != 0;
    const qint32 hintLength = reader.ReadInt32();
    spot.Hint = reader.ReadBytes(hintLength);
    if (spot.Shape != spPolygon) {
        for (int i = 0; i < 4; ++i)
            spot.Coords[i] = reader.ReadInt32();
        return;
    }
    const qint32 points = reader.ReadInt32();
    // Checked before sizing the list, so a corrupt count cannot claim memory the block does not hold.
    if (points < 0 || qint64(points) * 8 > reader.Remaining())
        throw Error(QStringLiteral("Stream read error"));
    spot.Coords.resize(2 * qsizetype(points));
    for (qint32& value : spot.Coords)
        value = reader.ReadInt32();
}

void WriteSpotRecord(SpotsBlockWriter& writer, const HotSpot& spot) {
    writer.WriteByte(spot.Shape);
    writer.WriteInt32(spot.Tag);
    writer.WriteByte(spot.Enabled ? 1 : 0);
    writer.WriteInt32(qint32(spot.Hint.size()));
    writer.WriteBytes(spot.Hint);
    if (spot.Shape != spPolygon) {
        for (qsizetype i = 0; i < 4; ++i)
            writer.WriteInt32(i < spot.Coords.size() ? spot.Coords[i] : 0);
        return;
    }
    const qsizetype points = spot.PointCount();
    writer.WriteInt32(qint32(points));
    for (qsizetype i = 0; i < 2 * points; ++i)
        writer.WriteInt32(spot.Coords[i]);
}

MaskItem DecodeOrigins(quint8 states, const std::array<char, OriginDataSize>& data) {
    MaskItem item;
    item.States = states;
    for (int state = 0; state < 2; ++state) {
        const char* point = data.data() + 8 * state;
        item.Origins[state] = QPoint(qFromLittleEndian<qint32>(point), qFromLittleEndian<qint32>(point + 4));
    }
    return item;
}

} // namespace

HotSpots::~HotSpots() {
    Clear();
}

qsizetype HotSpots::IndexOf(const HotSpot* spot) const {
    const auto it =
        std::find_if(items_.begin(), items_.end(), [spot](const auto& held) { return held.get() == spot; });
    return it == items_.end() ? -1 : qsizetype(it - items_.begin());
}

void HotSpots::Clear() {
    while (!items_.empty())
        (void)Remove(items_.back().get());
}

HotSpot* HotSpots::Add(std::unique_ptr<HotSpot> spot) {
    // Another collection's owning pointer gives way to the one handed in here.
    if (spot->owner_)
        spot->owner_->releaseSpot(spot.get());
    spot->owner_ = this;
    items_.push_back(std::move(spot));
    return items_.back().get();
}

void HotSpots::releaseSpot(HotSpot* spot) {
    (void)Remove(spot).release();
}

std::unique_ptr<HotSpot> HotSpots::Remove(HotSpot* spot) {
    if (image_)
        image_->SpotLeaving(spot);
    const qsizetype index = IndexOf(spot);
    if (index < 0)
        return nullptr;
    std::unique_ptr<HotSpot> removed = std::move(items_[size_t(index)]);
    items_.erase(items_.begin() + index);
    removed->owner_ = nullptr;
    return removed;
}

qsizetype HotSpots::IndexAt(QPoint p) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        HotSpot* spot = items_[i].get();
        if (spot->Enabled && spot->ContainsPoint(p))
            return qsizetype(i);
    }
    return -1;
}

HotSpot* HotSpots::SpotAt(QPoint p) const {
    const qsizetype index = IndexAt(p);
    return index < 0 ? nullptr : items_[size_t(index)].get();
}

void HotSpots::Assign(const HotSpots* source) {
    if (!source)
        throw Error(QStringLiteral("Cannot assign a nil to a THotSpots"));
    // Clearing first would destroy the very spots that are to be copied.
    if (source == this)
        return;
    Clear();
    for (const auto& from : source->items_) {
        HotSpot* spot = Add(std::make_unique<HotSpot>(spPolygon));
        spot->CopyFrom(*from);
        if (from->maskItem())
            spot->SetMaskItem(*from->maskItem());
    }
}

QByteArray HotSpots::WriteSpots() const {
    SpotsBlockWriter writer;
    writer.WriteInt32(0);
    writer.WriteInt32(qint32(Count()));
    for (const auto& spot : items_)
        WriteSpotRecord(writer, *spot);
    return writer.Block();
}

void HotSpots::ReadSpots(const QByteArray& block) {
    Clear();
    SpotsBlockReader reader(block);
    const qint32 first = reader.ReadInt32();
    // An older layout starts with the count itself and has no shape bytes.
    const bool hasShapes = first == 0;
    const qint32 count = hasShapes ? reader.ReadInt32() : first;
    // No room is reserved for the count: a corrupt one runs out of bytes long before it runs out of memory.
    for (qint32 i = 0; i < count; ++i) {
        const auto shape = static_cast<SpotShape>(hasShapes ? reader.ReadByte() : 0);
        HotSpot* spot = Add(std::make_unique<HotSpot>(shape));
        ReadSpotFields(reader, *spot);
    }
}

QByteArray HotSpots::WriteMaskItems() const {
    SpotsBlockWriter writer;
    writer.WriteInt32(OriginDataSize);
    std::vector<qsizetype> indices;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->maskItem())
            indices.push_back(qsizetype(i));
    writer.WriteInt32(qint32(indices.size()));
    for (qsizetype index : indices) {
        const MaskItem& item = *items_[size_t(index)]->maskItem();
        writer.WriteInt32(qint32(index));
        writer.WriteByte(item.States);
        for (QPoint origin : item.Origins) {
            writer.WriteInt32(origin.x());
            writer.WriteInt32(origin.y());
        }
    }
    return writer.Block();
}

void HotSpots::ReadMaskItems(const QByteArray& block) {
    SpotsBlockReader reader(block);
    const qint32 size = reader.ReadInt32();
    if (size < 0)
        throw Error(QStringLiteral("Stream read error"));
    const qint32 kept = std::min(size, OriginDataSize);
    const qint64 surplus = qint64(size) - kept;
    const qint32 count = reader.ReadInt32();
    for (qint32 i = 0; i < count; ++i) {
        const qint32 index = reader.ReadInt32();
        if (index < 0)
            continue;
        const quint8 states = reader.ReadByte() & 0x03;
        std::array<char, OriginDataSize> data{};
        reader.ReadInto(data.data(), kept);
        reader.Skip(surplus);
        if (index < Count())
            items_[size_t(index)]->SetMaskItem(DecodeOrigins(states, data));
    }
}

} // namespace zappit
