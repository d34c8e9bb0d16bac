// A save killed at any moment leaves the file it was writing whole, old or new; a temporary file it
// may leave is the one the next save removes.
#include "support/file_contents.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace zappit {
namespace {

// The other program's section is large enough that a kill often lands in the middle of writing it.
QByteArray settingsVersion(const QByteArray& foreign, const char* udn) {
    return foreign + "[Settings]\r\nUdn=" + udn +
           "\r\nDevurl=\r\nPrevChannel=1\r\nWidgets=1\r\nFirstrun=1\r\nWleft=360\r\nWtop=14\r\nMAC=\r\n";
}

QByteArray commandsVersion(const char* code, int rows) {
    QByteArray bytes;
    for (int row = 0; row < rows; ++row)
        bytes += QByteArray(code) + "\r\n";
    return bytes;
}

pid_t startSaveLoop(const char* what, const QString& dir, bool once = false) {
    const QByteArray folder = dir.toLocal8Bit();
    char* const args[] = {const_cast<char*>(ZAPPIT_SAVE_LOOP), const_cast<char*>(what),
                          const_cast<char*>(folder.constData()), once ? const_cast<char*>("once") : nullptr,
                          nullptr};
    pid_t pid = -1;
    return ::posix_spawn(&pid, ZAPPIT_SAVE_LOOP, nullptr, nullptr, args, environ) == 0 ? pid : -1;
}

struct KilledSave {
    const char* what;
    // Each file the loop writes, with the two versions it may hold.
    std::vector<std::tuple<QString, QByteArray, QByteArray>> files;
};

TEST(SaveKilled, LeavesEveryFileWholeAndNoTemporaryFile) {
    QByteArray foreign = "[Foreign]\r\n";
    for (int i = 0; i < 100000; ++i)
        foreign += "key" + QByteArray::number(i) + "=value\r\n";
    const KilledSave saves[] = {
        {"settings",
         {{"zappit.ini", settingsVersion(foreign, "uuid:a"), settingsVersion(foreign, "uuid:b")}}},
        {"commands",
         {{"commands1.dat", commandsVersion("AAAAAQAAAAEAAAASAw==", 31),
           commandsVersion("AAAAAQAAAAEAAAATAw==", 31)},
          {"commands2.dat", commandsVersion("AAAAAQAAAAEAAAASAw==", 21),
           commandsVersion("AAAAAQAAAAEAAAATAw==", 21)}}},
    };
    std::mt19937 random(15);
    for (const KilledSave& save : saves) {
        QTemporaryDir dir;
        QStringList names;
        for (const auto& [name, first, second] : save.files) {
            test::writeFileContents(dir.filePath(name), first);
            names << name;
        }
        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE(std::string(save.what) + " round " + std::to_string(round));
            const pid_t pid = startSaveLoop(save.what, dir.path());
            ASSERT_GT(pid, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 80));
            ::kill(pid, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            // A loop that stopped by itself did not save.
            ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop ended with " << WEXITSTATUS(status);
            for (const auto& [name, first, second] : save.files) {
                const QByteArray now = test::fileContents(dir.filePath(name));
                EXPECT_TRUE(now == first || now == second)
                    << name.toStdString() << " holds " << now.size() << " bytes";
            }
            QStringList left =
                QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
            for (const QString& name : names)
                left.removeOne(name + ".saving");
            ASSERT_EQ(left, names);
        }
        // One more save, let run to its end, leaves nothing but the files.
        const pid_t pid = startSaveLoop(save.what, dir.path(), true);
        ASSERT_GT(pid, 0);
        int status = -1;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), names);
    }
}

} // namespace
} // namespace zappit
