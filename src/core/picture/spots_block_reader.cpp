#include "core/picture/spots_block_reader.h"

#include "core/platform/error.h"

#include <QtEndian>

#include <cstring>

namespace zappit {

void SpotsBlockReader::Require(qint64 count) const {
    if (count < 0 || count > Remaining())
        throw Error(QStringLiteral("Stream read error"));
}

qint32 SpotsBlockReader::ReadInt32() {
    Require(4);
    const qint32 value = qFromLittleEndian<qint32>(block_.constData() + position_);
    position_ += 4;
    return value;
}

quint8 SpotsBlockReader::ReadByte() {
    Require(1);
    return static_cast<quint8>(block_[position_++]);
}

QByteArray SpotsBlockReader::ReadBytes(qint64 count) {
    Require(count);
    QByteArray bytes = block_.mid(position_, count);
    position_ += count;
    return bytes;
}

void SpotsBlockReader::ReadInto(char* target, qint64 count) {
    Require(count);
    if (count > 0)
        std::memcpy(target, block_.constData() + position_, static_cast<size_t>(count));
    position_ += count;
}

void SpotsBlockReader::Skip(qint64 count) {
    Require(count);
    position_ += count;
}

} // namespace zappit
