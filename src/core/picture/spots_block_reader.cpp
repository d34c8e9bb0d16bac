/*
 * Reads little-endian values from a byte block at an advancing position. Every read first calls
 * require, so a short block throws "Stream read error" instead of reading past its end.
 */
#include "core/picture/spots_block_reader.h"

#include "core/platform/error.h"

#include <QtEndian>

#include <cstring>

namespace zappit {

void SpotsBlockReader::require(qint64 count) const {
    if (count < 0 || count > remaining())
        throw Error(QStringLiteral("Stream read error"));
}

qint32 SpotsBlockReader::readInt32() {
    require(4);
    const qint32 value = qFromLittleEndian<qint32>(block_.constData() + position_);
    position_ += 4;
    return value;
}

quint8 SpotsBlockReader::readByte() {
    require(1);
    return static_cast<quint8>(block_[position_++]);
}

QByteArray SpotsBlockReader::readBytes(qint64 count) {
    require(count);
    QByteArray bytes = block_.mid(position_, count);
    position_ += count;
    return bytes;
}

void SpotsBlockReader::readInto(char* target, qint64 count) {
    require(count);
    // A zero count copies nothing, so the target pointer is not touched.
    if (count > 0)
        std::memcpy(target, block_.constData() + position_, static_cast<size_t>(count));
    position_ += count;
}

void SpotsBlockReader::skip(qint64 count) {
    require(count);
    position_ += count;
}

} // namespace zappit
