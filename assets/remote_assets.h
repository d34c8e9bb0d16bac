#pragma once

#include <QByteArray>
#include <QImage>

namespace zappit {

// The generated files the program carries inside itself.
class RemoteAssets {
public:
    // The remote's picture as stored: a 185 x 655 JPEG (decode with JpegDecoder or picture()).
    static QByteArray pictureJpeg();
    // The picture decoded. Throws Error if the embedded data cannot be decoded.
    static QImage picture();
    // The same picture drawn afresh for size pixels, for screens whose pixels are finer than the
    // stored picture's (HiDPI).
    static QImage pictureAt(QSize size);
    // The stored spots block of the remote's 50 buttons, as the hot-spot codec reads it.
    static QByteArray spotsBlock();
    // The 64 x 64 program icon.
    static QImage icon();
};

} // namespace zappit
