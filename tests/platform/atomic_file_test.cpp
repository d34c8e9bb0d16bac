/*
 * Checks writeFileAtomically by what it leaves on disk. A second write replaces the whole content.
 * A write into a read-only folder fails with a reason and keeps the old content. A replaced file
 * keeps its mode, and a symlink is written through to its target. A missing folder is an error.
 */
#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Uses EXPECT rather than ASSERT so the helper can still return a value; it returns whatever was
// read, empty if the open failed.
QByteArray readAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST(AtomicFile, ReplacesContentWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    ASSERT_TRUE(zappit::writeFileAtomically(path, "first version, long"));
    // The shorter second text shows the file is replaced whole; an in-place write without
    // truncation would leave the tail of the first text.
    ASSERT_TRUE(zappit::writeFileAtomically(path, "second"));
    EXPECT_EQ(readAll(path), QByteArray("second"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(AtomicFile, FailureLeavesOldFileAndReportsReason) {
    // Root ignores directory permissions, so the read-only folder below would not make the write
    // fail.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only directories";
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    ASSERT_TRUE(zappit::writeFileAtomically(path, "kept"));
    // 0555 takes write permission off the folder, so no new entry can be created in it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
    QString error;
    EXPECT_FALSE(zappit::writeFileAtomically(path, "lost?", &error));
    EXPECT_FALSE(error.isEmpty());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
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
    // Masking with 07777 drops the file-type bits and keeps only the permission, setuid, setgid
    // and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    const QString link = dir.filePath("link.ini");
    ASSERT_TRUE(QFile::link(secret, link));
    ASSERT_TRUE(zappit::writeFileAtomically(link, "through the link"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(secret), QByteArray("through the link"));
    // Two entries, the target and the link. Hidden counts any dot-named temporary file left over,
    // and System counts special entries.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

TEST(AtomicFile, MissingDirectoryIsAnError) {
    QString error;
    EXPECT_FALSE(zappit::writeFileAtomically("/nonexistent-dir/zappit/a.txt", "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
