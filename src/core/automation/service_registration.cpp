/*
 * Writes and deletes the files that let the session bus start this program on demand: a .service
 * file, the two interface descriptions copied from the program's resources, and, for a non-default
 * remote, a desktop entry. forThisProgram takes the data home, the running executable and the
 * current remote. install writes each file atomically and throws Error with the path and reason at
 * the first failure. remove deletes whichever files exist, collects every failure, and throws once
 * at the end. Both file contents pass checkExecutable before the path is written into them.
 */
#include "core/automation/service_registration.h"

#include "core/automation/automation_server.h"
#include "core/platform/files/atomic_file.h"
#include "core/platform/error.h"
#include "core/app/program_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zappit {

namespace {

// In the user's language where it is shown.
const char* const creationFailed =
    QT_TRANSLATE_NOOP("zappit::ServiceRegistration", "Error creating system registry entry");

// Translated at each call, so the text follows the language in use when the error is raised.
QString creationFailedText() {
    return QCoreApplication::translate("zappit::ServiceRegistration", creationFailed);
}

// install pairs interfaceFilePaths()[i] with interfaceFiles[i], so both lists depend on this one
// order.
const QStringList interfaceFiles{QStringLiteral("Zappit.SonyZappit.xml"),
                                 QStringLiteral("Zappit.ISonyZappit.xml")};

QString servicesDir(const QString& dataHome) {
    return dataHome + QStringLiteral("/dbus-1/services");
}

QString interfacesDir(const QString& dataHome) {
    return dataHome + QStringLiteral("/dbus-1/interfaces");
}

// The bus splits Exec like a shell would: a path with blanks or quotes is single-quoted.
QString quotedForExec(const QString& path) {
    // Example: "/opt/My App/z" becomes '/opt/My App/z', and "/a/it's" becomes '/a/it'\''s', which
    // closes the quotes, adds an escaped quote and opens them again.
    static const QString plain = QStringLiteral("+-_./@%,:=");
    const bool needsQuotes = std::any_of(
        path.cbegin(), path.cend(), [](QChar c) { return !(c.isLetterOrNumber() || plain.contains(c)); });
    if (!needsQuotes)
        return path;
    QString quoted = path;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// A desktop entry's Exec: an argument with reserved characters in double quotes, in which ", `, $
// and \\ are escaped; % doubled; then the backslashes escaped once more, as every string value's are.
QString quotedForDesktopExec(const QString& path) {
    // Example: "/opt/My App/z" becomes "/opt/My App/z" in double quotes, and "/a$b" becomes
    // "/a\$b" in the loop, then "/a\\$b" after the final doubling. "/a%b" needs no quotes and only
    // turns into "/a%%b".
    static const QString plain = QStringLiteral("+-_./@%,:=");
    const bool needsQuotes = std::any_of(
        path.cbegin(), path.cend(), [](QChar c) { return !(c.isLetterOrNumber() || plain.contains(c)); });
    QString argument = path;
    if (needsQuotes) {
        argument.clear();
        for (QChar c : path) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                argument += u'\\';
            argument += c;
        }
        argument = QLatin1Char('"') + argument + QLatin1Char('"');
    }
    // % is doubled after quoting, and backslashes are doubled last, so the escapes added in the
    // loop are doubled too.
    argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
    argument.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return argument;
}

void writeWhole(const QString& path, const QByteArray& content) {
    QString reason;
    // The parent directory is created first. A failure there skips the write, and the thrown text
    // names the path and, if known, the reason.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !writeFileAtomically(path, content, &reason))
        throw Error(creationFailedText() + QLatin1Char('\n') + path +
                    (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
}

QByteArray resource(const QString& name) {
    // Reads from the program's compiled-in resources under ":/automation/", not from disk.
    QFile file(QStringLiteral(":/automation/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QCoreApplication::translate("zappit::ServiceRegistration",
                                                "The interface description %1 is missing from the program")
                        .arg(name));
    return file.readAll();
}

} // namespace

ServiceRegistration::ServiceRegistration(QString dataHome, QString executable, RemoteName remote)
    : dataHome_(std::move(dataHome)), executable_(std::move(executable)), remote_(std::move(remote)) {}

ServiceRegistration ServiceRegistration::forThisProgram() {
    return ServiceRegistration(defaultDataHome(), QCoreApplication::applicationFilePath(),
                               ProgramPaths::remote());
}

QString ServiceRegistration::defaultDataHome() {
    // A relative XDG_DATA_HOME is invalid and to be ignored.
    const QString configured = qEnvironmentVariable("XDG_DATA_HOME");
    // Example: XDG_DATA_HOME="rel/share" is ignored and gives "$HOME/.local/share"; an unset or
    // empty variable gives the same result.
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return QDir::cleanPath(configured);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QString ServiceRegistration::serviceFilePath() const {
    // Example: data home "/home/u/.local/share" and bus name Zappit.SonyZappit give
    // "/home/u/.local/share/dbus-1/services/Zappit.SonyZappit.service".
    return servicesDir(dataHome_) + QLatin1Char('/') + remote_.busName() + QStringLiteral(".service");
}

QStringList ServiceRegistration::interfaceFilePaths() const {
    QStringList paths;
    for (const QString& name : interfaceFiles)
        paths.append(interfacesDir(dataHome_) + QLatin1Char('/') + name);
    return paths;
}

void ServiceRegistration::checkExecutable() const {
    // A line break in the path would end the Exec line and let the rest of the path add keys of its
    // own; such a path is refused instead of written.
    if (executable_.isEmpty() || !QDir::isAbsolutePath(executable_) ||
        std::any_of(executable_.cbegin(), executable_.cend(),
                    [](QChar c) { return c.category() == QChar::Other_Control; }))
        throw Error(
            creationFailedText() + QLatin1Char('\n') +
            QCoreApplication::translate("zappit::ServiceRegistration",
                                        "The program's path cannot be written into a service file: %1")
                .arg(executable_));
}

QByteArray ServiceRegistration::serviceFileContent() const {
    checkExecutable();
    // A remote's name needs no quoting: letters, digits and underscores only.
    const QStringList remote = remote_.arguments();
    // The remote's arguments, if any, each end with a space before "-AUTOMATION": with none, the
    // line reads "Exec=<path> -AUTOMATION", and with arguments a and b, "Exec=<path> a b
    // -AUTOMATION".
    const QString text = QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2 %3-AUTOMATION\n")
                             .arg(remote_.busName(), quotedForExec(executable_),
                                  remote.isEmpty() ? QString() : remote.join(u' ') + QLatin1Char(' '));
    return text.toUtf8();
}

QString ServiceRegistration::desktopEntryPath() const {
    // The default remote has no desktop entry. install and remove check isDefault themselves and
    // never use this empty path.
    if (remote_.isDefault())
        return QString();
    return dataHome_ + QStringLiteral("/applications/") + remote_.desktopFileName() +
           QStringLiteral(".desktop");
}

QByteArray ServiceRegistration::desktopEntryContent() const {
    checkExecutable();
    // %2 appears four times, and arg fills every occurrence with remote_.text().
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=%1\n"
                                        "Comment=Zappit remote %2\n"
                                        "Icon=zappit\n"
                                        "Exec=%3 --remote %2\n"
                                        "Terminal=false\n"
                                        "Categories=AudioVideo;Utility;\n"
                                        "StartupNotify=true\n"
                                        "StartupWMClass=Zappit-%2\n")
                             .arg(remote_.windowTitle(), remote_.text(), quotedForDesktopExec(executable_));
    return text.toUtf8();
}

void ServiceRegistration::install() const {
    writeWhole(serviceFilePath(), serviceFileContent());
    if (!remote_.isDefault())
        writeWhole(desktopEntryPath(), desktopEntryContent());
    const QStringList paths = interfaceFilePaths();
    for (qsizetype i = 0; i < paths.size(); ++i)
        writeWhole(paths[i], resource(interfaceFiles[i]));
}

void ServiceRegistration::remove() const {
    QStringList failures;
    // The interface paths do not depend on the remote, so only the default remote's removal
    // deletes them; a named remote removes only its own service file and desktop entry.
    const QStringList paths = remote_.isDefault() ? QStringList{serviceFilePath()} + interfaceFilePaths()
                                                  : QStringList{serviceFilePath(), desktopEntryPath()};
    for (const QString& path : paths) {
        QFile file(path);
        // A file that is already missing is not a failure, and every path is tried before anything
        // is thrown.
        if (file.exists() && !file.remove())
            failures.append(path + QStringLiteral(": ") + file.errorString());
    }
    if (!failures.isEmpty())
        throw Error(QCoreApplication::translate("zappit::ServiceRegistration",
                                                "Cannot remove the automation server's registration") +
                    QLatin1Char('\n') + failures.join(u'\n'));
}

// Registers the running executable for the remote that ProgramPaths::remote() reports, throwing
// Error on failure.
void registerServer() {
    ServiceRegistration::forThisProgram().install();
}

void unregisterServer() {
    ServiceRegistration::forThisProgram().remove();
}

} // namespace zappit
