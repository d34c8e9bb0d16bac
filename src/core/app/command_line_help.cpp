/*
 * Builds the texts zappit prints for --version and --help.
 */
#include "core/app/command_line_help.h"

#include <QCoreApplication>

namespace zappit {

// ZAPPIT_VERSION is joined to the literals at compile time, so it must be a string literal.
QString versionText() {
    return QStringLiteral("zappit " ZAPPIT_VERSION "\n");
}

// The English text is the lookup key in the "zappit::CommandLineHelp" context. Any change to it
// leaves existing translations unmatched, and the English is shown until they are updated.
QString helpText() {
    return QCoreApplication::translate(
        "zappit::CommandLineHelp",
        "Usage: zappit [--remote NAME] [-AUTOMATION | -EMBEDDING]\n"
        "       zappit [--remote NAME] -REGSERVER | -UNREGSERVER\n"
        "A desktop remote control for Sony network TVs, Blu-ray players and AV receivers.\n"
        "\n"
        "Switches (after - or /, in any case):\n"
        "  -AUTOMATION, -EMBEDDING  start hidden for an automation client (the session bus does this)\n"
        "  -REGSERVER               let the session bus start this executable for clients, and end\n"
        "  -UNREGSERVER             undo -REGSERVER, and end\n"
        "  --remote NAME            run the remote NAME, with settings, command files and bus name\n"
        "                           (Zappit.SonyZappit.NAME) of its own; NAME is a letter, then\n"
        "                           letters, digits or underscores, at most 32 in all\n"
        "  --new-remote             ask for the name of a remote, then run it as --remote would\n"
        "  --help, -h               show this text\n"
        "  --version                show the version\n"
        "\n"
        "Settings and command files: $XDG_CONFIG_HOME/zappit (an installed copy), or beside the\n"
        "executable; a named remote's in remotes/NAME there. See zappit(1) and zappitctl(1).\n");
}

} // namespace zappit
