#pragma once

#include <QByteArray>
#include <QString>

namespace zappit {

// Replaces a file's content as a whole: the bytes go to a temporary file in the same directory,
// are flushed to disk, and the temporary file is renamed over the target. A failure at any step
// leaves the old file untouched and returns false with the reason in *error.
bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error = nullptr);

} // namespace zappit
