#pragma once

#include <QByteArray>
#include <QString>

namespace zappit {

// Replaces a file's content as a whole: the bytes go to a temporary file in the same directory,
// are flushed to disk, and the temporary file is renamed over the target. A failure at any step
// leaves the old file untouched and returns false with the reason in *error. Where the file system
// allows, the temporary file has no name until it is complete, so a process killed while saving
// leaves nothing behind but, in the instant before the rename, "<name>.saving", which the next save
// removes. A replaced file keeps its permissions unless ownerOnly asks for read and write by its owner
// alone, which the new content then has from its first byte; a link is written through.
bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error = nullptr,
                         bool ownerOnly = false);

} // namespace zappit
