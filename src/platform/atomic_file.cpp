#include "platform/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zappit {

namespace {

QString reasonOf(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool writeAll(int fd, const QByteArray& content) {
    const char* data = content.constData();
    for (qsizetype left = content.size(); left > 0;) {
        const ssize_t wrote = ::write(fd, data, size_t(left));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        data += wrote;
        left -= wrote;
    }
    return true;
}

enum class Outcome { Done, Failed, Unsupported };

// The content goes to a file without a name until it is whole and on disk; it is then given the
// temporary name and renamed over the target at once. A process killed at any moment leaves at most
// that one temporary file, whose name is fixed, so the next save removes it.
Outcome writeThroughUnnamedFile(const QString& path, const QByteArray& content, int mode, QString* error) {
    const QFileInfo info(path);
    const QByteArray dir = QFile::encodeName(info.absolutePath());
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray temporary = target + ".saving";
    struct stat old {};
    const bool replacing = ::stat(target.constData(), &old) == 0;
    const auto fail = [&](int reason, int fd) {
        if (fd >= 0)
            ::close(fd);
        if (error)
            *error = reasonOf(reason);
        return Outcome::Failed;
    };
    const int fd = ::open(dir.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? Outcome::Unsupported
                                                                         : fail(errno, -1);
    // A replaced file keeps its permissions unless told otherwise, as a credential file must.
    const int bits = mode >= 0 ? mode : replacing ? int(old.st_mode & 07777) : -1;
    if (bits >= 0 && ::fchmod(fd, mode_t(bits)) != 0)
        return fail(errno, fd);
    if (!writeAll(fd, content) || ::fsync(fd) != 0)
        return fail(errno, fd);
    ::unlink(temporary.constData());
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW) != 0)
        // Without /proc the unnamed file cannot be given a name.
        return errno == ENOENT ? (::close(fd), Outcome::Unsupported) : fail(errno, fd);
    ::close(fd);
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int reason = errno;
        ::unlink(temporary.constData());
        return fail(reason, -1);
    }
    return Outcome::Done;
}

QFileDevice::Permissions permissionsOf(int mode) {
    constexpr std::pair<int, QFileDevice::Permissions> bits[] = {
        {0400, QFileDevice::ReadOwner | QFileDevice::ReadUser},
        {0200, QFileDevice::WriteOwner | QFileDevice::WriteUser},
        {0100, QFileDevice::ExeOwner | QFileDevice::ExeUser},
        {040, QFileDevice::ReadGroup},
        {020, QFileDevice::WriteGroup},
        {010, QFileDevice::ExeGroup},
        {04, QFileDevice::ReadOther},
        {02, QFileDevice::WriteOther},
        {01, QFileDevice::ExeOther},
    };
    QFileDevice::Permissions permissions;
    for (const auto& [bit, permission] : bits) {
        if (mode & bit)
            permissions |= permission;
    }
    return permissions;
}

bool writeThroughSaveFile(const QString& path, const QByteArray& content, int mode, QString* error) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file beside the target and renames it on commit().
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || (mode >= 0 && !file.setPermissions(permissionsOf(mode)))) {
        if (error)
            *error = file.errorString();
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

} // namespace

bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error, int mode) {
    // A link is written through, as an editor would, rather than replaced by a file.
    const QFileInfo info(path);
    const QString target = info.isSymLink() && !info.symLinkTarget().isEmpty() ? info.symLinkTarget() : path;
    switch (writeThroughUnnamedFile(target, content, mode, error)) {
    case Outcome::Done:
        return true;
    case Outcome::Failed:
        return false;
    case Outcome::Unsupported:
        break;
    }
    // File systems without unnamed files (or without /proc) take the usual way.
    return writeThroughSaveFile(target, content, mode, error);
}

} // namespace zappit
