#pragma once

#include <QByteArray>
#include <QtEndian>

namespace zappit {

// Appends little-endian fields to a block that is being stored.
class SpotsBlockWriter {
public:
    void writeInt32(qint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        block_.append(bytes, 4);
    }
    void writeByte(quint8 value) { block_.append(static_cast<char>(value)); }
    void writeBytes(const QByteArray& bytes) { block_.append(bytes); }
    const QByteArray& block() const { return block_; }

private:
    QByteArray block_;
};

} // namespace zappit
