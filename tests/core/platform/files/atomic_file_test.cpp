/*
 * Checks that writeFileAtomically and writeFileThroughNamedTemporary either replace a file's whole
 * content or leave the old content in place, report a reason when they fail, and leave no
 * temporary file behind. The tests also fix the permission bits: an existing file keeps its mode,
 * a mode passed in wins, and a new file without one takes the umask. A path that is a symlink is
 * written through to its target. The named-temporary variant is watched through a callback that
 * sees the temporary while it is still empty.
 */
#include "core/platform/files/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Uses EXPECT because ASSERT cannot appear in a function that returns a value; a file that fails
// to open yields an empty array, and the caller's comparison then fails.
QByteArray readAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The first content is longer than the second, so any tail left over from writing in place would
// show in the comparison.
TEST(AtomicFile, ReplacesContentWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    ASSERT_TRUE(zappit::writeFileAtomically(path, "first version, long"));
    ASSERT_TRUE(zappit::writeFileAtomically(path, "second"));
    EXPECT_EQ(readAll(path), QByteArray("second"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(AtomicFile, FailureLeavesOldFileAndReportsReason) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only directories";
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    ASSERT_TRUE(zappit::writeFileAtomically(path, "kept"));
    // A read-only directory refuses both a new temporary file and a rename into it, so the write
    // must fail and leave the old content.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
    QString error;
    EXPECT_FALSE(zappit::writeFileAtomically(path, "lost?", &error));
    EXPECT_FALSE(error.isEmpty());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    // The directory has just been made writable again, so QTemporaryDir can remove it afterwards.
    EXPECT_EQ(readAll(path), QByteArray("kept"));
}

TEST(AtomicFile, ReplacedFileKeepsItsPermissionsAndALinkIsWrittenThrough) {
    QTemporaryDir dir;
    const QString secret = dir.filePath("secret.ini");
    ASSERT_TRUE(zappit::writeFileAtomically(secret, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0600), 0);
    ASSERT_TRUE(zappit::writeFileAtomically(secret, "new"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(secret).constData(), &info), 0);
    // Masking with 07777 keeps the permission, set-id and sticky bits and drops the file-type bits
    // of st_mode.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // Told a mode, a new file and a replaced one (first made 0666 here) take it.
    const QByteArray fresh = QFile::encodeName(dir.filePath("fresh.ini"));
    // Round 0 creates the file and round 1 replaces one that was chmodded to 0666; both rounds
    // must end at 0640.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(zappit::writeFileAtomically(QFile::decodeName(fresh), "x", nullptr, 0640));
        ASSERT_EQ(::stat(fresh.constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u) << "round " << round;
        ASSERT_EQ(::chmod(fresh.constData(), 0666), 0);
    }
    // Removed so the directory holds only the target and the link for the count below.
    ASSERT_EQ(::unlink(fresh.constData()), 0);

    const QString link = dir.filePath("link.ini");
    ASSERT_TRUE(QFile::link(secret, link));
    ASSERT_TRUE(zappit::writeFileAtomically(link, "through the link"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(secret), QByteArray("through the link"));
    // Hidden and system entries are counted too, so a dot-named temporary left behind would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

// Where there are no unnamed files, the temporary file has its final permission bits from the
// moment it exists, before a byte of a credential is in it, whatever the umask.
TEST(AtomicFile, TheNamedTemporaryHasTheFilesModeFromItsFirstByte) {
    // A umask of 0277 would turn 0600 into 0400, and 022 turns 0666 into 0644. An explicit mode
    // ignores the umask, a new file without one takes it, and an existing file keeps its mode when
    // none is passed.
    const struct {
        const char* what;
        mode_t umask;
        int existing; // the mode of the file replaced; -1: none
        int mode;
        unsigned expected;
    } cases[] = {
        {"a new credential file, no umask", 0, -1, 0600, 0600},
        {"a new credential file, a umask that takes the owner's write", 0277, -1, 0600, 0600},
        {"a credential file replaced", 0, 0644, 0600, 0600},
        {"a private file kept private", 0, 0600, -1, 0600},
        {"a new plain file", 0, -1, -1, 0666},
        {"a new plain file, the usual umask", 022, -1, -1, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("zappit.ini");
        const QByteArray name = QFile::encodeName(path);
        if (c.existing >= 0) {
            ASSERT_TRUE(zappit::writeFileAtomically(path, "old"));
            ASSERT_EQ(::chmod(name.constData(), mode_t(c.existing)), 0);
        }
        // The umask is process-wide, so it is restored right after the call, before any ASSERT can
        // return early.
        const mode_t umaskBefore = ::umask(c.umask);
        int seen = -1;
        qint64 sizeSeen = -1;
        QString error;
        const bool written = zappit::writeFileThroughNamedTemporary(
            path, "[Settings]\r\nCookie=auth=secret\r\n", &error, c.mode, [&](const QString& temporary) {
                struct stat info {};
                if (::stat(QFile::encodeName(temporary).constData(), &info) == 0) {
                    seen = int(info.st_mode & 07777);
                    sizeSeen = info.st_size;
                }
            });
        ::umask(umaskBefore);
        ASSERT_TRUE(written) << error.toStdString();
        EXPECT_EQ(seen, int(c.expected));
        EXPECT_EQ(sizeSeen, 0);
        struct stat info {};
        ASSERT_EQ(::stat(name.constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.expected);
        EXPECT_EQ(readAll(path), QByteArray("[Settings]\r\nCookie=auth=secret\r\n"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{"zappit.ini"});
    }
    // A temporary file left by a save that was killed is replaced, not in the way.
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    // A file already at the path with .saving appended must neither block the save nor remain
    // afterwards.
    ASSERT_TRUE(zappit::writeFileAtomically(path + ".saving", "left over"));
    EXPECT_TRUE(zappit::writeFileThroughNamedTemporary(path, "whole"));
    EXPECT_EQ(readAll(path), QByteArray("whole"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"a.txt"});
    QString error;
    EXPECT_FALSE(zappit::writeFileThroughNamedTemporary("/nonexistent-dir/zappit/a.txt", "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(AtomicFile, MissingDirectoryIsAnError) {
    QString error;
    EXPECT_FALSE(zappit::writeFileAtomically("/nonexistent-dir/zappit/a.txt", "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
