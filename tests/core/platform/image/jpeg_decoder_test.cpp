/*
 * Tests JpegDecoder::decode, which turns JPEG bytes into a QImage and throws zappit::Error on bad
 * input. The sample is made at run time by painting a red upper half and a blue lower half, then
 * saving it through Qt at quality 95. The tests check its size and colours, cut the bytes at
 * chosen points, feed it non-JPEG data, and patch the frame dimensions in its start-of-frame
 * header.
 */
#include "core/platform/error.h"
#include "core/platform/image/jpeg_decoder.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace zappit;

namespace {

// A small picture with distinct regions, so a decoder that mixes up channels or rows shows it.
QByteArray sampleJpeg() {
    QImage image(40, 24, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    QPainter painter(&image);
    painter.fillRect(0, 12, 40, 12, QColor(20, 40, 220));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPG", 95));
    return bytes;
}

// Searches from offset 2, past the start-of-image marker, for the first 0xFF 0xC0 pair and returns
// its offset, or -1 if there is none. The frame height follows at +5 and the width at +7, both as
// two bytes.
qsizetype startOfFrame(const QByteArray& jpeg) {
    for (qsizetype i = 2; i + 1 < jpeg.size(); ++i)
        if (uchar(jpeg[i]) == 0xFF && uchar(jpeg[i + 1]) == 0xC0)
            return i;
    return -1;
}

// Passes only when decode throws zappit::Error with a non-empty message. Getting an image back is
// recorded as a failure, and any other exception type reaches the test runner.
void expectRejected(const QByteArray& data) {
    try {
        JpegDecoder::decode(data);
        ADD_FAILURE() << "decoded without an error";
    } catch (const Error& e) {
        EXPECT_FALSE(e.text().isEmpty());
    }
}

} // namespace

TEST(JpegDecoder, DecodesSizeAndColours) {
    const QImage image = JpegDecoder::decode(sampleJpeg());
    ASSERT_EQ(image.size(), QSize(40, 24));
    // Samples one pixel well inside each half. The tolerance of 12 allows for lossy compression.
    const QColor top = image.pixelColor(20, 4);
    const QColor bottom = image.pixelColor(20, 20);
    EXPECT_NEAR(top.red(), 200, 12);
    EXPECT_NEAR(top.blue(), 30, 12);
    EXPECT_NEAR(bottom.red(), 20, 12);
    EXPECT_NEAR(bottom.blue(), 220, 12);
}

TEST(JpegDecoder, TruncatedInputIsAnErrorAtEveryCut) {
    const QByteArray jpeg = sampleJpeg();
    // Cuts inside the markers, inside the header, inside the scan and just before the end marker.
    for (const qsizetype keep : {qsizetype(1), qsizetype(2), qsizetype(20), startOfFrame(jpeg) + 5,
                                 jpeg.size() / 2, jpeg.size() - 40, jpeg.size() - 2}) {
        SCOPED_TRACE(keep);
        // left(keep) keeps the first keep bytes, so 1 cuts inside the start marker and 2 leaves
        // only that marker.
        expectRejected(jpeg.left(keep));
    }
}

TEST(JpegDecoder, GarbageAndEmptyInputAreErrors) {
    expectRejected(QByteArray());
    expectRejected(QByteArray("this is not a picture at all"));
    // 4096 bytes of 0xFF read as an endless run of marker prefixes with no marker code after them.
    expectRejected(QByteArray(4096, '\xFF'));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A valid PNG must still be refused, because only JPEG is accepted.
    QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG");
    expectRejected(png);
}

TEST(JpegDecoder, HostileFrameSizesAreRefused) {
    const QByteArray jpeg = sampleJpeg();
    const qsizetype sof = startOfFrame(jpeg);
    ASSERT_GT(sof, 0);
    struct Case {
        quint16 height, width;
    };
    // 65535 x 65535 would be 16 GiB of pixels; 8193 wide passes the pixel cap but not the side cap;
    // 0 high is an empty frame.
    for (const Case c : {Case{0xFFFF, 0xFFFF}, Case{10, 8193}, Case{4096, 4097}, Case{0, 40}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        QByteArray hostile = jpeg;
        // Each dimension is written high byte first; for example, a width of 8193 becomes the
        // bytes 0x20 and 0x01.
        hostile[sof + 5] = char(c.height >> 8);
        hostile[sof + 6] = char(c.height & 0xFF);
        hostile[sof + 7] = char(c.width >> 8);
        hostile[sof + 8] = char(c.width & 0xFF);
        expectRejected(hostile);
    }
}
