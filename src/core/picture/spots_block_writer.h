#pragma once

#include <QByteArray>
#include <QtEndian>

namespace zappit {

// Appends little-endian fields to a block that is being stored.
class SpotsBlockWriter {
public:
    void WriteInt32(qint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        block_.append(bytes, 4);
    }
    void WriteByte(quint8 value) { block_.append(static_cast<char>(value)); }
    void WriteBytes(const QByteArray& bytes) { block_.append(bytes); }
    const QByteArray& Block() const { return block_; }

private:
    QByteArray block_;
};

} // namespace zappit
