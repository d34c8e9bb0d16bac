#include "core/platform/files/regular_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zappit {

namespace {

RegularFileOpen failureOf(int error) {
    return error == ENOENT || error == ENOTDIR ? RegularFileOpen::Missing : RegularFileOpen::Failed;
}

} // namespace

RegularFileOpen openRegularFile(const QString& path, QFile& file) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // Looking first keeps a device from ever being opened: opening some has effects of its own.
    if (::stat(name.constData(), &info) != 0)
        return failureOf(errno);
    if (!S_ISREG(info.st_mode))
        return RegularFileOpen::NotRegular;
    // The file may have been replaced by a FIFO since: O_NONBLOCK keeps the open from waiting for a
    // writer, and the second look decides.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return failureOf(errno);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return RegularFileOpen::NotRegular;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return RegularFileOpen::Failed;
    }
    return RegularFileOpen::Opened;
}

} // namespace zappit
