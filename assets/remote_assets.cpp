/*
 * Serves the generated files from Qt resources under :/zappit/, and throws Error when one cannot
 * be opened. The picture comes as stored JPEG bytes or decoded by JpegDecoder, or is redrawn by
 * RemotePainter for another size.
 */
#include "assets/remote_assets.h"

#include "remote_painter.h"

#include "core/platform/error.h"
#include "core/platform/image/jpeg_decoder.h"

#include <QFile>

namespace zappit {
namespace {

QByteArray resource(const char* name) {
    QFile file(QStringLiteral(":/zappit/") + QLatin1StringView(name));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The built-in file %1 is missing.").arg(QLatin1StringView(name)));
    return file.readAll();
}

} // namespace

QByteArray RemoteAssets::pictureJpeg() {
    return resource("remote.jpg");
}

QImage RemoteAssets::picture() {
    return JpegDecoder::decode(pictureJpeg());
}

QImage RemoteAssets::pictureAt(QSize size) {
    return RemotePainter::picture(size);
}

QByteArray RemoteAssets::spotsBlock() {
    return resource("spots.bin");
}

QImage RemoteAssets::icon() {
    QImage image;
    // A PNG that fails to decode leaves a null image here rather than throwing.
    image.loadFromData(resource("icon64.png"), "PNG");
    return image;
}

} // namespace zappit
