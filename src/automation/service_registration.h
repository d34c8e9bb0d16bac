#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zappit {

// The session bus's way to start Zappit for a client: a service file naming Zappit.SonyZappit and
// this executable with -AUTOMATION, under $XDG_DATA_HOME/dbus-1/services, and the interface
// descriptions under $XDG_DATA_HOME/dbus-1/interfaces for tools that look there.
class ServiceRegistration {
public:
    ServiceRegistration(QString dataHome, QString executable);
    // $XDG_DATA_HOME (or ~/.local/share) and the running executable.
    static ServiceRegistration forThisProgram();
    static QString defaultDataHome();

    QString serviceFilePath() const;
    QStringList interfaceFilePaths() const;
    // Throws Error when the executable's path cannot be written into the file safely.
    QByteArray serviceFileContent() const;

    // Writes every file whole. Throws Error at the first failure; files written before it stay.
    void install() const;
    // Removes the files; a file that is not there is no failure. Throws Error when one stays.
    void remove() const;

private:
    QString dataHome_;
    QString executable_;
};

// The context menu's "Register Server" and "Unregister Server" and the REGSERVER and UNREGSERVER
// switches. Failures throw Error, whose text the caller shows.
void registerServer();
void unregisterServer();

} // namespace zappit
