#include "core/platform/image/jpeg_decoder.h"

#include "core/platform/error.h"

#include <QCoreApplication>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace zappit {
namespace {

// libjpeg reports through these callbacks. Its default fatal handler calls exit(); ours jumps back to
// the decoder. The jump only crosses frames whose locals are trivial (see readHeader/readPixels), so no
// C++ destructor is skipped.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool failed;
};

void onFatalError(j_common_ptr cinfo) {
    auto* mgr = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, mgr->message);
    mgr->failed = true;
    std::longjmp(mgr->jump, 1);
}

// A warning means damaged data (a truncated file, a corrupt segment): libjpeg would go on and return a
// partly grey picture as if all were well. Treat it as the error it is.
void onMessage(j_common_ptr cinfo, int level) {
    if (level >= 0)
        return; // trace messages
    onFatalError(cinfo);
}

struct Decompressor {
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};

    Decompressor() {
        cinfo.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = onFatalError;
        errors.base.emit_message = onMessage;
        jpeg_create_decompress(&cinfo);
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
};

bool readHeader(Decompressor& d, const QByteArray& jpeg) {
    if (setjmp(d.errors.jump))
        return false;
    jpeg_mem_src(&d.cinfo, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&d.cinfo, TRUE);
    d.cinfo.out_color_space = JCS_EXT_BGRX; // QImage::Format_RGB32 in memory on little-endian machines
    jpeg_calc_output_dimensions(&d.cinfo);
    return true;
}

bool readPixels(Decompressor& d, uchar* bits, qsizetype stride) {
    if (setjmp(d.errors.jump))
        return false;
    jpeg_start_decompress(&d.cinfo);
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = bits + stride * d.cinfo.output_scanline;
        jpeg_read_scanlines(&d.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

[[noreturn]] void fail(const Decompressor& d) {
    throw Error(QCoreApplication::translate("zappit::JpegDecoder", "The picture cannot be decoded: %1")
                    .arg(QString::fromLocal8Bit(d.errors.message)));
}

} // namespace

QImage JpegDecoder::decode(const QByteArray& jpeg) {
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "BGRX rows match Format_RGB32 only on little-endian");
    if (jpeg.isEmpty())
        throw Error(
            QCoreApplication::translate("zappit::JpegDecoder", "The picture cannot be decoded: no data."));
    Decompressor d;
    if (!readHeader(d, jpeg))
        fail(d);
    const qint64 width = d.cinfo.output_width;
    const qint64 height = d.cinfo.output_height;
    if (width < 1 || height < 1 || width > maxSide || height > maxSide || width * height > maxPixels)
        throw Error(
            QCoreApplication::translate("zappit::JpegDecoder",
                                        "The picture cannot be decoded: its size %1 x %2 is too large.")
                .arg(QString::number(width), QString::number(height)));
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        throw Error(QCoreApplication::translate("zappit::JpegDecoder",
                                                "The picture cannot be decoded: out of memory."));
    if (!readPixels(d, image.bits(), image.bytesPerLine()))
        fail(d);
    return image;
}

} // namespace zappit
