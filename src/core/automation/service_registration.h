#pragma once

#include "core/app/remote_name.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zappit {

// The session bus's way to start Zappit for a client: a service file naming Zappit.SonyZappit and
// this executable with -AUTOMATION, under $XDG_DATA_HOME/dbus-1/services, and the interface
// descriptions under $XDG_DATA_HOME/dbus-1/interfaces for tools that look there. A named remote has
// a service file of its own (Zappit.SonyZappit.NAME, the executable with --remote NAME), and a
// desktop entry under $XDG_DATA_HOME/applications that starts it and names its windows in the task
// list; it shares the interface descriptions with the default remote.
class ServiceRegistration {
public:
    ServiceRegistration(QString dataHome, QString executable, RemoteName remote = {});
    // $XDG_DATA_HOME (or ~/.local/share), the running executable and the remote it runs.
    static ServiceRegistration forThisProgram();
    static QString defaultDataHome();

    QString serviceFilePath() const;
    QStringList interfaceFilePaths() const;
    // Throws Error when the executable's path cannot be written into the file safely.
    QByteArray serviceFileContent() const;
    // A named remote's desktop entry; empty for the default remote, whose entry comes installed.
    QString desktopEntryPath() const;
    QByteArray desktopEntryContent() const;

    // Writes every file whole. Throws Error at the first failure; files written before it stay.
    void install() const;
    // Removes the files; a file that is not there is no failure. Throws Error when one stays. A named
    // remote leaves the interface descriptions, which the other remotes use as well.
    void remove() const;

private:
    void checkExecutable() const;

    QString dataHome_;
    QString executable_;
    RemoteName remote_;
};

// The context menu's "Register Server" and "Unregister Server" and the REGSERVER and UNREGSERVER
// switches. Failures throw Error, whose text the caller shows.
// Both act for the remote this copy runs (ProgramPaths::remote()).
void registerServer();
void unregisterServer();

} // namespace zappit
