#include "platform/atomic_file.h"

#include <QSaveFile>

namespace zappit {

bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error,
                         std::optional<QFileDevice::Permissions> permissions) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file beside the target and renames it on commit().
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Set on the temporary file before anything is written, so the content is never readable to others.
    if (permissions && !file.setPermissions(*permissions)) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (file.write(content) != content.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace zappit
