// Saves zappit.ini or both commands files over and over, two versions in turn, until it is killed
// (or 20 s pass): the test kills it at random moments and looks at what is left. With "once" it
// saves one time and ends.
#include "core/app/settings.h"
#include "core/commands/commands_file.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstring>

namespace {

bool saveSettings(const QString& dir, int version) {
    zappit::Settings settings;
    settings.deviceUdn = version == 0 ? QStringLiteral("uuid:a") : QStringLiteral("uuid:b");
    return settings.save(QDir(dir).filePath(QStringLiteral("zappit.ini")));
}

bool saveCommands(const QString& dir, int version) {
    const QString code =
        version == 0 ? QStringLiteral("AAAAAQAAAAEAAAASAw==") : QStringLiteral("AAAAAQAAAAEAAAATAw==");
    return zappit::CommandsFile::write(QDir(dir).filePath(QStringLiteral("commands1.dat")),
                                       QStringList(31, code)) &&
           zappit::CommandsFile::write(QDir(dir).filePath(QStringLiteral("commands2.dat")),
                                       QStringList(21, code));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 ||
        (std::strcmp(argv[1], "settings") != 0 && std::strcmp(argv[1], "commands") != 0))
        return 2;
    const bool once = argc == 4 && std::strcmp(argv[3], "once") == 0;
    const bool settings = std::strcmp(argv[1], "settings") == 0;
    const QString dir = QString::fromLocal8Bit(argv[2]);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 1; std::chrono::steady_clock::now() < end; ++i) {
        if (!(settings ? saveSettings(dir, i % 2) : saveCommands(dir, i % 2)))
            return 1;
        if (once)
            return 0;
    }
    return 0;
}
