#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace zappit {

// One commands file: one code per line in row order, each line ended by CR LF, nothing else.
class CommandsFile {
public:
    // The codes of a group's rows as the file gives them: at most `rows` entries; a short file gives
    // fewer, and an empty line gives a single space so the lines after it keep their rows.
    static QStringList parse(const QByteArray& bytes, int rows);
    static QByteArray format(const QStringList& codes);

    // Reads the file at path. Returns nothing when no file is there; throws Error
    // ("Cannot open file <path>") when one is there but cannot be read, or is no regular file.
    static std::optional<QStringList> read(const QString& path, int rows);
    // Replaces the file at path whole; on failure the old file stays and the reason is returned.
    static bool write(const QString& path, const QStringList& codes, QString* error = nullptr);
};

} // namespace zappit
