/*
 * Works out the folders the program reads and writes. programDir is ZAPPIT_HOME or the
 * executable's folder found through /proc/self/exe. defaultDataDir chooses between that folder and
 * the config folder, and named remotes live under remotes/NAME there. Read-only data is looked for
 * beside the program first, then in the install tree relative to the executable, then at the
 * compile-time location. The current remote is process-wide state, so useRemote must come before
 * any path that depends on dataDir is asked for.
 */
#include "core/app/program_paths.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace zappit {

namespace {

// Follows the /proc/self/exe link to the real executable and takes its folder.
QString executableDir() {
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return QFileInfo(exe.symLinkTarget()).absolutePath();
}

// access() checks the process's real user ID, not only the folder's mode bits.
bool isWritableDir(const QString& dir) {
    return ::access(QFile::encodeName(dir).constData(), W_OK) == 0;
}

bool isDir(const QString& path) {
    return QFileInfo(path).isDir();
}

// Relative to the executable, so that an install under any prefix, or a whole tree moved elsewhere,
// finds its files; the configured prefix is the last resort.
QString besideExecutable(const char* relative, const char* configured) {
    const QString found = QDir::cleanPath(executableDir() + QLatin1Char('/') + QLatin1String(relative));
    return isDir(found) ? found : QString::fromUtf8(configured);
}

// Built on first use as a default RemoteName; useRemote overwrites it.
RemoteName& currentRemote() {
    static RemoteName remote;
    return remote;
}

// The folder the default remote keeps its files in.
QString defaultDataDir() {
    // Example: an unpacked copy in a writable folder keeps its files there. An installed copy, or
    // any copy whose folder is read-only, falls to the config folder.
    const QString dir = ProgramPaths::programDir();
    const bool ownFolder = qEnvironmentVariableIsSet("ZAPPIT_HOME") || !ProgramPaths::isInstalledCopy(dir);
    if (ownFolder && isWritableDir(dir))
        return dir;
    const QString config = ProgramPaths::configDir();
    ProgramPaths::makePrivateDir(config);
    return config;
}

} // namespace

void ProgramPaths::useRemote(const RemoteName& remote) {
    currentRemote() = remote;
}

const RemoteName& ProgramPaths::remote() {
    return currentRemote();
}

// An empty ZAPPIT_HOME counts as unset here, and a relative one is resolved against the working
// directory.
QString ProgramPaths::programDir() {
    const QByteArray home = qgetenv("ZAPPIT_HOME");
    if (!home.isEmpty())
        return QDir(QString::fromLocal8Bit(home)).absolutePath();
    return executableDir();
}

// A named remote's folder is made on every call, so callers can write into it at once.
QString ProgramPaths::dataDir() {
    if (currentRemote().isDefault())
        return defaultDataDir();
    const QString dir = remotesDir() + QLatin1Char('/') + currentRemote().text();
    makePrivateDir(dir);
    return dir;
}

QString ProgramPaths::remotesDir() {
    return defaultDataDir() + QStringLiteral("/remotes");
}

QStringList ProgramPaths::remoteNames() {
    QStringList names;
    // Only folder names that parse as remote names are listed; a missing remotes folder gives an
    // empty list.
    const QStringList folders = QDir(remotesDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folder : folders)
        if (RemoteName::parse(folder))
            names.append(folder);
    return names;
}

QString ProgramPaths::irccXmlDir() {
    return irccXmlDirFor(programDir(), executableDir());
}

QString ProgramPaths::irccXmlDirFor(const QString& programDir, const QString& executableDir) {
    const QString beside = programDir + QStringLiteral("/Ircc_Xml");
    if (isDir(beside))
        return beside;
    const QString installed = installedDataDir(executableDir) + QStringLiteral("/Ircc_Xml");
    if (isDir(installed))
        return installed;
    return QStringLiteral(ZAPPIT_INSTALL_DATADIR "/zappit/Ircc_Xml");
}

QString ProgramPaths::translationsDir() {
    // programDir and executableDir differ only when ZAPPIT_HOME is set, so the ZAPPIT_HOME
    // folder's translations come first.
    for (const QString& own : {programDir(), executableDir()}) {
        const QString beside = own + QStringLiteral("/translations");
        if (isDir(beside))
            return beside;
    }
    const QString installed = installedDataDir(executableDir()) + QStringLiteral("/translations");
    return isDir(installed) ? installed : QStringLiteral(ZAPPIT_INSTALL_DATADIR "/zappit/translations");
}

QString ProgramPaths::docDir() {
    return besideExecutable(ZAPPIT_BIN_TO_DOCDIR, ZAPPIT_INSTALL_DOCDIR);
}

QString ProgramPaths::dataFile(const QString& name) {
    return dataDir() + QLatin1Char('/') + name;
}

QString ProgramPaths::configDir() {
    // A relative XDG_CONFIG_HOME is invalid and to be ignored.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(config) + QStringLiteral("/zappit");
}

// Example: for /opt/z/bin, if ZAPPIT_BIN_TO_DATADIR is ../share, cleanPath gives
// /opt/z/share/zappit.
QString ProgramPaths::installedDataDir(const QString& executableDir) {
    return QDir::cleanPath(executableDir + QLatin1Char('/') + QLatin1String(ZAPPIT_BIN_TO_DATADIR) +
                           QStringLiteral("/zappit"));
}

bool ProgramPaths::isInstalledCopy(const QString& executableDir) {
    return !isDir(executableDir + QStringLiteral("/Ircc_Xml")) &&
           isDir(installedDataDir(executableDir) + QStringLiteral("/Ircc_Xml"));
}

// Parents are made first, each with mode 0700. The root's parent equals itself, which ends the
// recursion. Example: with only /home/u/.config present, asking for .config/zappit/remotes/Den
// makes zappit, then remotes, then Den.
bool ProgramPaths::makePrivateDir(const QString& dir) {
    const QString clean = QDir::cleanPath(QDir(dir).absolutePath());
    if (isDir(clean))
        return true;
    const QString parent = QFileInfo(clean).path();
    if (parent != clean && !makePrivateDir(parent))
        return false;
    // mkdir applies the mode at creation (less the umask), so the folder is never open to others,
    // not even for a moment; a folder another process made meanwhile is as good.
    return ::mkdir(QFile::encodeName(clean).constData(), S_IRWXU) == 0 || isDir(clean);
}

} // namespace zappit
