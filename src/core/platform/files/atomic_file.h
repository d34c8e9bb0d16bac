#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace zappit {

// Replaces a file's content as a whole: the bytes go to a temporary file in the same directory,
// are flushed to disk, and the temporary file is renamed over the target. A failure at any step
// leaves the old file untouched and returns false with the reason in *error. Where the file system
// allows, the temporary file has no name until it is complete, so a process killed while saving
// leaves nothing behind but, in the instant before the rename, "<name>.saving", which the next save
// removes. The folder is flushed after the rename, so the new name survives a power cut too. A
// link is written through. mode gives the file's permission bits (0600, say); -1 keeps
// those of the file replaced, and a new file gets the usual 0666 less the umask.
bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error = nullptr,
                         int mode = -1);

// The way writeFileAtomically takes where the file system has no unnamed files: the bytes go to
// "<name>.saving", which is created with the file's permission bits from the start (a file holding
// a credential is never readable by others, not even while empty), flushed, and renamed over the
// target; the folder is flushed after the rename. `created`, for tests, is called with the
// temporary file's path once it exists, before its first byte is written.
bool writeFileThroughNamedTemporary(const QString& path, const QByteArray& content, QString* error = nullptr,
                                    int mode = -1,
                                    const std::function<void(const QString& temporary)>& created = {});

} // namespace zappit
