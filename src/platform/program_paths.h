#pragma once

#include <QString>

namespace zappit {

// Where the program keeps its files. The settings and the command slot files live beside the
// executable; an installed copy whose directory is not writable keeps them under
// $XDG_CONFIG_HOME/zappit instead. ZAPPIT_HOME, when set, stands in for the executable's directory,
// so tests and the demo run the program against a folder of their own.
class ProgramPaths {
public:
    // The directory treated as the executable's own.
    static QString programDir();
    // Where zappit.ini, commands1.dat and commands2.dat are read and written.
    static QString dataDir();
    // The folder of default command sets ("Ircc_Xml").
    static QString irccXmlDir();
    // dataDir() + "/" + name.
    static QString dataFile(const QString& name);
};

} // namespace zappit
