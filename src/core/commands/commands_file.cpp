#include "core/commands/commands_file.h"

#include "core/platform/files/atomic_file.h"
#include "core/platform/error.h"
#include "core/platform/files/regular_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace zappit {

namespace {

// Nothing past the last row counts, so reading stops there; the cap only guards against a huge file
// that has no line breaks at all.
constexpr qsizetype kReadChunk = 64 * 1024;
constexpr qsizetype kReadCap = 8 * 1024 * 1024;

// Files written by other tools may be in a legacy single-byte code page: bytes that are not valid
// UTF-8 are taken as Latin-1, which keeps every byte as one character.
QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

// A line break or a zero byte inside a code would shift every later row (or cut the file short)
// when the file is read back, so they never reach the file.
QByteArray encodeLine(const QString& code) {
    QByteArray bytes = code.toUtf8();
    bytes.removeIf([](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    return bytes;
}

} // namespace

QStringList CommandsFile::parse(const QByteArray& bytes, int rows) {
    const qsizetype zero = bytes.indexOf('\0');
    const QByteArray text = zero < 0 ? bytes : bytes.left(zero);

    QStringList codes;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size && codes.size() < rows) {
        qsizetype end = start;
        while (end < size && text[end] != '\r' && text[end] != '\n')
            ++end;
        const QString line = decode(text.mid(start, end - start));
        codes.append(line.isEmpty() ? QStringLiteral(" ") : line);
        if (end < size && text[end] == '\r' && end + 1 < size && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return codes;
}

QByteArray CommandsFile::format(const QStringList& codes) {
    QByteArray bytes;
    for (const QString& code : codes) {
        bytes += encodeLine(code);
        bytes += "\r\n";
    }
    return bytes;
}

std::optional<QStringList> CommandsFile::read(const QString& path, int rows) {
    const Error cannotOpen(
        QCoreApplication::translate("zappit::CommandsFile", "Cannot open file %1").arg(path));
    QFile file;
    // A FIFO or a device is never opened: the start would wait on it for ever or read it without end.
    switch (openRegularFile(path, file)) {
    case RegularFileOpen::Opened:
        break;
    case RegularFileOpen::Missing:
        // A link to nothing is a file that is there and cannot be opened.
        if (!QFileInfo(path).isSymLink())
            return std::nullopt;
        throw cannotOpen;
    case RegularFileOpen::NotRegular:
    case RegularFileOpen::Failed:
        throw cannotOpen;
    }

    QByteArray bytes;
    qsizetype breaks = 0;
    // A CR LF pair counts twice here, so twice the rows plus one line's worth is always enough, and
    // the break that ends the last row is never split.
    while (bytes.size() < kReadCap && breaks < 2 * (rows + 1)) {
        const QByteArray chunk = file.read(kReadChunk);
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                throw cannotOpen;
            break;
        }
        bytes += chunk;
        if (chunk.contains('\0'))
            break;
        breaks += chunk.count('\r') + chunk.count('\n');
    }
    return parse(bytes, rows);
}

bool CommandsFile::write(const QString& path, const QStringList& codes, QString* error) {
    return writeFileAtomically(path, format(codes), error);
}

} // namespace zappit
