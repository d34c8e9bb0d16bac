#include "core/platform/files/atomic_file.h"

#include <QFile>
#include <QFileInfo>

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

// A rename is durable only once the folder that holds the name is on disk as well.
bool syncFolder(const QByteArray& dir, QString* error) {
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = reasonOf(errno);
        return false;
    }
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL; // a file system that cannot, need not
    const int reason = errno;
    ::close(fd);
    if (!synced && error)
        *error = reasonOf(reason);
    return synced;
}

// The permission bits the new file gets: those asked for, else those of the file it replaces, else
// none in particular (-1: the usual 0666 less the umask).
int permissionBits(int mode, const QByteArray& target) {
    struct stat old {};
    if (mode >= 0)
        return mode;
    return ::stat(target.constData(), &old) == 0 ? int(old.st_mode & 07777) : -1;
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
    const int bits = permissionBits(mode, target);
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
    return syncFolder(dir, error) ? Outcome::Done : Outcome::Failed;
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
    return writeFileThroughNamedTemporary(target, content, error, mode);
}

bool writeFileThroughNamedTemporary(const QString& path, const QByteArray& content, QString* error, int mode,
                                    const std::function<void(const QString& temporary)>& created) {
    const QFileInfo info(path);
    const QByteArray dir = QFile::encodeName(info.absolutePath());
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray temporary = target + ".saving";
    const int bits = permissionBits(mode, target);
    const auto fail = [&](int reason, int fd) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.constData());
        if (error)
            *error = reasonOf(reason);
        return false;
    };
    // A save killed before its rename left this behind; nothing else has the name.
    ::unlink(temporary.constData());
    const int fd = ::open(temporary.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW,
                          bits >= 0 ? mode_t(bits) : mode_t(0666));
    if (fd < 0) {
        const int reason = errno;
        if (error)
            *error = reasonOf(reason);
        return false;
    }
    // The umask may have taken bits away from those asked for; it never added any.
    if (bits >= 0 && ::fchmod(fd, mode_t(bits)) != 0)
        return fail(errno, fd);
    if (created)
        created(QFile::decodeName(temporary));
    if (!writeAll(fd, content) || ::fsync(fd) != 0)
        return fail(errno, fd);
    if (::close(fd) != 0)
        return fail(errno, -1);
    if (::rename(temporary.constData(), target.constData()) != 0)
        return fail(errno, -1);
    return syncFolder(dir, error);
}

} // namespace zappit
