#pragma once

#include "core/app/remote_name.h"

#include <QString>
#include <QStringList>

namespace zappit {

// Where the program keeps its files. A copy in a folder of its own (the build tree, or a folder the
// user unpacked) keeps the settings and the command slot files beside the executable and reads the
// default sets from Ircc_Xml there. An installed copy (cmake --install or the package: its executable
// in <prefix>/bin, its data in <prefix>/share/zappit) keeps the writable files under
// $XDG_CONFIG_HOME/zappit, as does a copy whose directory is not writable. ZAPPIT_HOME, when set,
// stands in for the executable's directory, so tests and the demo run the program against a folder of
// their own. A named remote keeps its files in remotes/NAME under the folder the default one uses.
class ProgramPaths {
public:
    // The remote this copy of the program is; the default one unless set, once, at start.
    static void useRemote(const RemoteName& remote);
    static const RemoteName& remote();

    // The directory treated as the executable's own.
    static QString programDir();
    // Where zappit.ini, commands1.dat and commands2.dat are read and written: the default remote's
    // folder, or remotesDir()/NAME for a named remote (made, private to the user, when missing).
    static QString dataDir();
    // The folder that holds a folder per named remote.
    static QString remotesDir();
    // The named remotes that have a folder there, sorted.
    static QStringList remoteNames();
    // The folder of default command sets ("Ircc_Xml").
    static QString irccXmlDir();
    // The same for a program whose own folder and executable's folder are these: Ircc_Xml in the
    // program's folder, else the installed data folder's, else the configured install location's.
    static QString irccXmlDirFor(const QString& programDir, const QString& executableDir);
    // The program's translations (zappit_de.qm, ...): "translations" in the program's folder or the
    // executable's, else the installed data folder's.
    static QString translationsDir();
    // The installed documentation (README and the About window's pages).
    static QString docDir();
    // dataDir() + "/" + name.
    static QString dataFile(const QString& name);

    // $XDG_CONFIG_HOME/zappit, or ~/.config/zappit; made, private to the user, when missing.
    static QString configDir();
    // <prefix>/share/zappit for an executable in executableDir = <prefix>/bin.
    static QString installedDataDir(const QString& executableDir);
    // An executable with no Ircc_Xml beside it and the installed data folder where the install puts it.
    static bool isInstalledCopy(const QString& executableDir);
    // Makes dir and any missing parent with mode 0700: it holds the device's credentials. A folder
    // that exists already keeps its mode. Returns whether dir exists afterwards.
    static bool makePrivateDir(const QString& dir);
};

} // namespace zappit
