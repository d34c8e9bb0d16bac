#pragma once

#include <QString>

namespace zappit {

// Where the program keeps its files. A copy in a folder of its own (the build tree, or a folder the
// user unpacked) keeps the settings and the command slot files beside the executable and reads the
// default sets from Ircc_Xml there. An installed copy (cmake --install or the package: its executable
// in <prefix>/bin, its data in <prefix>/share/zappit) keeps the writable files under
// $XDG_CONFIG_HOME/zappit, as does a copy whose directory is not writable. ZAPPIT_HOME, when set,
// stands in for the executable's directory, so tests and the demo run the program against a folder of
// their own.
class ProgramPaths {
public:
    // The directory treated as the executable's own.
    static QString programDir();
    // Where zappit.ini, commands1.dat and commands2.dat are read and written.
    static QString dataDir();
    // The folder of default command sets ("Ircc_Xml").
    static QString irccXmlDir();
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
