/*
 * Works out the program's directories: the executable's own directory or the ZAPPIT_HOME override,
 * a writable data directory that falls back to a per-user config folder, and the default
 * command-set folder beside the program or under the install prefix.
 */
#include "platform/program_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace zappit {

namespace {

// Reads the symbolic link the Linux kernel keeps for the running process, so a program started
// through a link resolves to its real directory.
QString executableDir() {
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return QFileInfo(exe.symLinkTarget()).absolutePath();
}

bool isWritableDir(const QString& dir) {
    return ::access(QFile::encodeName(dir).constData(), W_OK) == 0;
}

} // namespace

QString ProgramPaths::programDir() {
    // An empty ZAPPIT_HOME counts as unset; a relative one is made absolute against the current
    // directory.
    const QByteArray home = qgetenv("ZAPPIT_HOME");
    if (!home.isEmpty())
        return QDir(QString::fromLocal8Bit(home)).absolutePath();
    return executableDir();
}

QString ProgramPaths::dataDir() {
    const QString dir = programDir();
    if (isWritableDir(dir))
        return dir;
    // With no config location known to Qt, this falls back to ~/.config.
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    const QString fallback = config + QStringLiteral("/zappit");
    QDir().mkpath(fallback);
    return fallback;
}

QString ProgramPaths::irccXmlDir() {
    const QString beside = programDir() + QStringLiteral("/Ircc_Xml");
    if (QFileInfo(beside).isDir())
        return beside;
    // ZAPPIT_INSTALL_DATADIR is a string macro set at build time, pasted before
    // "/zappit/Ircc_Xml".
    return QStringLiteral(ZAPPIT_INSTALL_DATADIR "/zappit/Ircc_Xml");
}

QString ProgramPaths::dataFile(const QString& name) {
    return dataDir() + QLatin1Char('/') + name;
}

} // namespace zappit
