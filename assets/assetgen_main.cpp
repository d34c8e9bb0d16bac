// Writes the remote's picture, the program icon and the stored spots block into the given folder.
#include "remote_layout.h"
#include "remote_painter.h"

#include "core/platform/files/atomic_file.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {

bool write(const QString& path, const QByteArray& bytes) {
    QString error;
    if (zappit::writeFileAtomically(path, bytes, &error))
        return true;
    std::fprintf(stderr, "zappit-assetgen: cannot write %s: %s\n", qPrintable(path), qPrintable(error));
    return false;
}

QByteArray encode(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality))
        std::fprintf(stderr, "zappit-assetgen: cannot encode %s\n", format);
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: zappit-assetgen OUTPUT-FOLDER\n");
        return 2;
    }
    const QDir out(args[1]);
    if (!out.exists()) {
        std::fprintf(stderr, "zappit-assetgen: no folder %s\n", qPrintable(args[1]));
        return 2;
    }
    const QByteArray picture =
        encode(zappit::RemotePainter::picture(), "JPG", zappit::RemotePainter::jpegQuality);
    const QByteArray icon = encode(zappit::RemotePainter::icon(), "PNG");
    if (picture.isEmpty() || icon.isEmpty())
        return 1;
    bool ok = write(out.filePath("remote.jpg"), picture);
    ok = write(out.filePath("icon64.png"), icon) && ok;
    ok = write(out.filePath("spots.bin"), zappit::RemoteLayout::spotsBlock()) && ok;
    // The desktop's application menu and task switcher take the icon from the theme, at these sizes.
    if (!out.mkpath(QStringLiteral("icons")))
        return 1;
    for (const int size : zappit::RemotePainter::themeIconSizes) {
        const QByteArray themed = encode(zappit::RemotePainter::icon(size), "PNG");
        ok = !themed.isEmpty() &&
             write(out.filePath(QStringLiteral("icons/zappit-%1.png").arg(size)), themed) && ok;
    }
    return ok ? 0 : 1;
}
