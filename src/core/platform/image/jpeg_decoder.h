#pragma once

#include <QByteArray>
#include <QImage>

namespace zappit {

// Decodes JPEG data with libjpeg. Corrupt, truncated or oversized input raises zappit::Error; libjpeg's
// own habit of ending the process on a fatal error, or of padding a truncated image with grey, never
// reaches the caller.
class JpegDecoder {
public:
    // Larger pictures are refused before any pixel memory is allocated, so a hostile header cannot make
    // the decoder reserve gigabytes.
    static constexpr int maxSide = 8192;
    static constexpr qint64 maxPixels = 16 * 1024 * 1024;

    // Returns an image in QImage::Format_RGB32.
    static QImage decode(const QByteArray& jpeg);
};

} // namespace zappit
