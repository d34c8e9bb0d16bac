#include "platform/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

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
Outcome writeThroughUnnamedFile(const QString& path, const QByteArray& content, QString* error,
                                bool ownerOnly) {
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
    // A replaced file keeps its permissions, as a credential file must.
    if (ownerOnly ? ::fchmod(fd, 0600) != 0 : replacing && ::fchmod(fd, old.st_mode & 07777) != 0)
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
        if (error)
            *error = reasonOf(reason);
        return Outcome::Failed;
    }
    return Outcome::Done;
}

bool writeThroughSaveFile(const QString& path, const QByteArray& content, QString* error, bool ownerOnly) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file beside the target and renames it on commit().
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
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

} // namespace

bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error, bool ownerOnly) {
    // A link is written through, as an editor would, rather than replaced by a file.
    const QFileInfo info(path);
    const QString target = info.isSymLink() && !info.symLinkTarget().isEmpty() ? info.symLinkTarget() : path;
    switch (writeThroughUnnamedFile(target, content, error, ownerOnly)) {
    case Outcome::Done:
        return true;
    case Outcome::Failed:
        return false;
    case Outcome::Unsupported:
        break;
    }
    // File systems without unnamed files (or without /proc) take the usual way.
    return writeThroughSaveFile(target, content, error, ownerOnly);
}

} // namespace zappit
