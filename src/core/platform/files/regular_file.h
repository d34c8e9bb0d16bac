#pragma once

#include <QFile>
#include <QString>

namespace zappit {

enum class RegularFileOpen {
    Opened,
    Missing,
    // A FIFO, a device, a directory or a socket: reading one could block for ever or never end.
    NotRegular,
    Failed,
};

// Opens path read-only into file, but only when it is a regular file: a FIFO or a device is never
// opened, so nothing blocks on it or reads it without end.
RegularFileOpen openRegularFile(const QString& path, QFile& file);

} // namespace zappit
