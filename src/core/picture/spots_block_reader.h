#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace zappit {

// Reads little-endian fields from a stored block. Every read checks the bytes that remain first, so a
// block that announces more than it holds fails before anything is allocated for the announced size.
class SpotsBlockReader {
public:
    explicit SpotsBlockReader(const QByteArray& block) : block_(block) {}

    qint32 readInt32();
    quint8 readByte();
    // Fails for a negative count as well as for one that runs past the end.
    QByteArray readBytes(qint64 count);
    void readInto(char* target, qint64 count);
    void skip(qint64 count);
    qint64 remaining() const { return block_.size() - position_; }

private:
    void require(qint64 count) const;

    const QByteArray& block_;
    qint64 position_ = 0;
};

} // namespace zappit
