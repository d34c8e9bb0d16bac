/*
 * Checks the remote-control assets the program carries against the committed files under assets
 * and against what the generator code draws today, so a layout or drawing change without a
 * regenerated file fails. The spots block is parsed by an independent reader and compared spot by
 * spot with a test table. Pictures are decoded and compared pixel by pixel within a small
 * tolerance, and icons are checked for size, transparency and freshness at every theme size.
 */
#include "assets/remote_assets.h"
#include "core/platform/image/jpeg_decoder.h"
#include "remote_layout.h"
#include "remote_painter.h"
#include "support/remote_button_table.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace zappit;

namespace {

// Reads from the source tree's assets folder; a file that will not open fails the test and yields
// an empty array.
QByteArray committedFile(const char* name) {
    QFile file(QStringLiteral(ZAPPIT_SOURCE_DIR "/assets/") + QLatin1StringView(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Reads the spots block on its own terms, independently of the code that writes it.
struct BlockReader {
    const QByteArray& bytes;
    qsizetype at = 0;
    qint32 i32() {
        EXPECT_LE(at + 4, bytes.size());
        const qint32 v = qFromLittleEndian<qint32>(bytes.constData() + at);
        at += 4;
        return v;
    }
    quint8 u8() { return quint8(bytes.at(at++)); }
};

struct StoredSpot {
    int shape = -1;
    std::vector<qint32> coords;
};

std::vector<StoredSpot> readSpots(const QByteArray& block) {
    BlockReader in{block};
    EXPECT_EQ(in.i32(), 0);
    const qint32 count = in.i32();
    std::vector<StoredSpot> spots;
    // The second condition ends the loop at the end of the block, so a count larger than the data
    // does not keep the loop going.
    for (qint32 i = 0; i < count && in.at < block.size(); ++i) {
        StoredSpot spot;
        spot.shape = in.u8();
        // Each spot must carry its one-based position as a tag, be enabled and have no hint.
        EXPECT_EQ(in.i32(), i + 1) << "tag of spot " << i;
        EXPECT_EQ(in.u8(), 1) << "spot " << i << " enabled";
        EXPECT_EQ(in.i32(), 0) << "spot " << i << " has no hint";
        // A polygon (shape 0) stores its point count and then two coordinates per point, so 3
        // points read 6 values; every other shape stores exactly four.
        const qint32 n = spot.shape == 0 ? 2 * in.i32() : 4;
        for (qint32 k = 0; k < n; ++k)
            spot.coords.push_back(in.i32());
        spots.push_back(spot);
    }
    EXPECT_EQ(in.at, block.size()) << "bytes left after the last spot";
    return spots;
}

// The largest difference of any channel of any pixel.
int maxDifference(const QImage& a, const QImage& b) {
    // Walks the size of a, so callers assert that b has the same size first; 0 means identical,
    // 255 the widest possible gap.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

QByteArray encodeJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The painter's own quality is used so that a freshly drawn picture is encoded the way the
    // committed JPEG was.
    EXPECT_TRUE(image.save(&buffer, "JPG", RemotePainter::jpegQuality));
    return bytes;
}

} // namespace

TEST(RemoteAssets, SpotsBlockIsTheStoredLayoutOfTheFiftyButtons) {
    const QByteArray block = RemoteAssets::spotsBlock();
    ASSERT_EQ(block.size(), 1676);
    EXPECT_EQ(block, committedFile("spots.bin"));
    EXPECT_EQ(block, RemoteLayout::spotsBlock()) << "spots.bin is stale: run zappit-assetgen";
    // Pins the first bytes exactly, in the little-endian layout readSpots reads, so a change of
    // field order or width shows as plain bytes before the spot-by-spot checks.
    const QByteArray workedExample = QByteArray::fromHex("00000000"
                                                         "32000000"
                                                         "00"
                                                         "01000000"
                                                         "01"
                                                         "00000000"
                                                         "08000000"
                                                         "84000000c2000000");
    EXPECT_EQ(block.left(workedExample.size()), workedExample);

    // Every spot, in order, is the table's: shape byte (0 polygon, 1 rectangle, 2 ellipse) and coordinates.
    const std::vector<StoredSpot> spots = readSpots(block);
    ASSERT_EQ(spots.size(), zappit::testing::RemoteButtonTable.size());
    size_t index = 0;
    for (const zappit::testing::RemoteButtonRow& row : zappit::testing::RemoteButtonTable) {
        EXPECT_EQ(spots[index].shape, int(row.shape)) << "spot " << index;
        EXPECT_EQ(spots[index].coords, std::vector<qint32>(row.coords)) << "spot " << index;
        ++index;
    }
}

TEST(RemoteAssets, PictureDecodesAndIsWhatTheGeneratorDrawsNow) {
    const QByteArray jpeg = RemoteAssets::pictureJpeg();
    EXPECT_EQ(jpeg, committedFile("remote.jpg"));
    const QImage picture = JpegDecoder::decode(jpeg);
    ASSERT_EQ(picture.size(), QSize(185, 655));
    EXPECT_EQ(RemoteAssets::picture().size(), QSize(185, 655));
    // Encoded as the generator encodes it, today's drawing must give the committed pixels. A small
    // tolerance leaves room for another build of libjpeg; a changed key or label differs by far more.
    const QImage fresh = JpegDecoder::decode(encodeJpeg(RemotePainter::picture()));
    ASSERT_EQ(fresh.size(), picture.size());
    EXPECT_LE(maxDifference(picture, fresh), 4) << "remote.jpg is stale: run zappit-assetgen";
}

TEST(RemoteAssets, ColourKeysAndStatusLineSitOnTheirSpots) {
    const QImage picture = RemoteAssets::picture();
    const auto& buttons = RemoteLayout::buttons();
    auto centre = [&](int index) {
        const auto& b = buttons[size_t(index)];
        // Samples the pixel at the centre of a button's bounds with integer halving; for left 10
        // and right 31 the column is 20.
        return QColor(picture.pixel((b.left + b.right) / 2, (b.top + b.bottom) / 2));
    };
    // Spots 46 to 49 are taken here as the red, green, yellow and blue keys. Each must have its
    // own channel more than twice a rival one, and yellow is tested on both red and green against
    // blue.
    const QColor red = centre(46), green = centre(47), yellow = centre(48), blue = centre(49);
    EXPECT_GT(red.red(), 2 * red.green());
    EXPECT_GT(green.green(), 2 * green.red());
    EXPECT_GT(yellow.red(), 2 * yellow.blue());
    EXPECT_GT(yellow.green(), 2 * yellow.blue());
    EXPECT_GT(blue.blue(), 2 * blue.red());
    // The status line's label is silver on black: its area must be black for the text to read.
    for (const QPoint p : {QPoint(20, 640), QPoint(92, 644), QPoint(165, 648)})
        EXPECT_LT(qGray(picture.pixel(p)), 16) << p.x() << "," << p.y();
}

TEST(RemoteAssets, IconIsTheGeneratedSixtyFourSquare) {
    const QImage icon = RemoteAssets::icon();
    ASSERT_EQ(icon.size(), QSize(64, 64));
    EXPECT_TRUE(icon.hasAlphaChannel());
    // The corner must be fully transparent and the middle fully opaque.
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(32, 32)), 255);
    // Converted to the committed format so that pixel reads compare like with like; each channel
    // may differ by at most 1.
    const QImage fresh = RemotePainter::icon().convertToFormat(icon.format());
    EXPECT_LE(maxDifference(icon, fresh), 1) << "icon64.png is stale: run zappit-assetgen";
}

TEST(RemoteAssets, ThemeIconsAreTheGeneratedDrawingAtEachSize) {
    for (const int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const QString name = QStringLiteral("icons/zappit-%1.png").arg(size);
        QImage committed;
        ASSERT_TRUE(committed.loadFromData(committedFile(qPrintable(name)), "PNG")) << size;
        ASSERT_EQ(committed.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(committed.pixel(0, 0)), 0) << size;
        EXPECT_EQ(qAlpha(committed.pixel(size / 2, size / 2)), 255) << size;
        const QImage fresh = RemotePainter::icon(size).convertToFormat(committed.format());
        EXPECT_LE(maxDifference(committed, fresh), 1) << qPrintable(name) << " is stale: run zappit-assetgen";
    }
    // The 64 pixel theme icon is the one the program carries.
    EXPECT_EQ(committedFile("icons/zappit-64.png"), committedFile("icon64.png"));
}
