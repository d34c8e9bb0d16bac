// Feeds arbitrary bytes to the readers of the "Spots" and "MaskItems" blocks.
// Input: a little-endian u32 giving the length of the "Spots" part, that part, then the "MaskItems" part.
// Whatever reads without an error must write back to bytes that read to the same bytes again.
#include "core/picture/hot_spots.h"
#include "core/platform/error.h"

#include <QByteArray>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>

namespace {

void CheckStable(const zappit::HotSpots& spots) {
    const QByteArray spotsBlock = spots.writeSpots();
    const QByteArray maskBlock = spots.writeMaskItems();
    zappit::HotSpots again;
    again.readSpots(spotsBlock);
    again.readMaskItems(maskBlock);
    if (again.writeSpots() != spotsBlock || again.writeMaskItems() != maskBlock)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quint32 split = 0;
    if (size >= 4) {
        split = qFromLittleEndian<quint32>(data);
        data += 4;
        size -= 4;
    }
    const size_t spotsSize = split < size ? split : size;
    const QByteArray spotsBlock(reinterpret_cast<const char*>(data), qsizetype(spotsSize));
    const QByteArray maskBlock(reinterpret_cast<const char*>(data + spotsSize), qsizetype(size - spotsSize));

    zappit::HotSpots spots;
    bool complete = true;
    try {
        spots.readSpots(spotsBlock);
    } catch (const zappit::Error&) {
        complete = false;
    }
    try {
        spots.readMaskItems(maskBlock);
    } catch (const zappit::Error&) {
        complete = false;
    }
    // Hit tests on whatever coordinates the block brought, the extreme ones included.
    for (qsizetype i = 0; i < spots.count() && i < 8; ++i) {
        const zappit::HotSpot& spot = *spots.items(i);
        for (qsizetype c = 0; c + 1 < spot.coords.size() && c < 8; c += 2)
            (void)spots.indexAt(QPoint(spot.coords[c], spot.coords[c + 1]));
    }
    (void)spots.indexAt(QPoint(0, 0));
    if (complete)
        CheckStable(spots);
    return 0;
}
