#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace zappit {

// Replaces a file's content as a whole: the bytes go to a temporary file in the same directory,
// are flushed to disk, and the temporary file is renamed over the target. A failure at any step
// leaves the old file untouched and returns false with the reason in *error. With permissions, the
// new file has them from its first byte; otherwise it keeps the old file's.
bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error = nullptr,
                         std::optional<QFileDevice::Permissions> permissions = std::nullopt);

} // namespace zappit
