/*
 * Parses the command line of a tool that drives a running remote over the session bus, and turns
 * each command into one ZappitClient call. main installs the translations, then run takes off an
 * optional --remote option and answers --help and --version without touching the bus. It checks
 * the command's argument count, and only then builds the client, whose construction creates the
 * remote's object. Every failure travels as a Failure exception up to main, which prints its
 * message on stderr and returns its exit code; a clean run returns Ok.
 */
#include "zappit_client.h"

#include "core/app/remote_name.h"
#include "core/app/translations.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

// In the user's language when printed; the English text is the source.
const char* const usage = QT_TRANSLATE_NOOP(
    "zappitctl",
    "Usage: zappitctl [--remote NAME] COMMAND [ARGUMENT]\n"
    "Drives the Zappit remote over the session bus; the bus starts a hidden Zappit when none runs.\n"
    "\n"
    "  --remote NAME  drive the named remote (zappit --remote NAME) instead of the default one\n"
    "\n"
    "Commands:\n"
    "  press NAME   send the code of the command slot NAME (any case), e.g. press VolumeUp\n"
    "  send CODE    send an IRCC code as it stands, e.g. send AAAAAQAAAAEAAAASAw==\n"
    "  get NAME     print the code of the command slot NAME, or - when no slot has that name\n"
    "  hide         hide the remote's window\n"
    "  show         show the remote's window\n"
    "  wake         wake the remote's device from standby (Wake-on-LAN) and wait until it is connected\n"
    "  power on|off switch the device on or off, knowing its state (REST, the codes its description\n"
    "               lists, or Wake-on-LAN); never a blind toggle\n"
    "  power status print active, standby, off (no answer) or unknown (no REST service)\n"
    "  input [NAME] list the device's inputs one a line, or switch to NAME (label, title or URI)\n"
    "  app [NAME]   list the device's apps one a line, or start NAME (title or URI)\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "\n"
    "Exit status: 0 done; 1 the device refused, no device is connected, no command has that\n"
    "name or the device could not be woken; 2 wrong usage (an argument over 4096 bytes\n"
    "included); 3 the remote cannot be reached or is too busy to carry out the command; 4 the\n"
    "device did not answer.\n");

// QT_TRANSLATE_NOOP only marks the text, so it is translated here, at print time, once the
// application exists and its translations are installed.
void printUsage(FILE* stream) {
    std::fputs(QCoreApplication::translate("zappitctl", usage).toLocal8Bit().constData(), stream);
}

// Adds the newline, so each listed name or message fills exactly one line.
void print(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
}

// Takes a leading --remote NAME (or --remote=NAME) off the arguments. Throws Failure(Usage) for a
// missing or invalid name.
zappit::RemoteName takeRemote(QStringList& arguments) {
    using zappitctl::Failure;
    // Only the first argument is examined, so a --remote placed after the command stays in the
    // list and the count check in run rejects it as wrong usage.
    const QString option = QStringLiteral("--remote");
    QString name;
    // value(0) yields an empty string for an empty list, so no arguments at all falls through to
    // the default remote.
    if (arguments.value(0) == option) {
        if (arguments.size() < 2)
            throw Failure(zappitctl::Usage,
                          QCoreApplication::translate("zappitctl", "--remote needs the name of a remote"));
        name = arguments[1];
        // Drops both the option and its name, e.g. "--remote den press Up" leaves "press Up".
        arguments.remove(0, 2);
    } else if (arguments.value(0).startsWith(option + QLatin1Char('='))) {
        // "--remote=den" gives "den"; "--remote=" gives an empty name, which parse then judges
        // like any other.
        name = arguments.takeFirst().mid(option.size() + 1);
    } else {
        return zappit::RemoteName();
    }
    const auto remote = zappit::RemoteName::parse(name);
    if (!remote)
        throw Failure(zappitctl::Usage,
                      QCoreApplication::translate("zappitctl", "\"%1\" is not a remote's name: %2")
                          .arg(name, zappit::RemoteName::problemWith(name)));
    return *remote;
}

int run(QStringList arguments) {
    using namespace zappitctl;
    const zappit::RemoteName remoteName = takeRemote(arguments);
    // --help counts only as the sole remaining argument; "--help press" ends as wrong usage.
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        printUsage(stdout);
        return Ok;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        std::fputs("zappitctl " ZAPPIT_VERSION "\n", stdout);
        return Ok;
    }
    const QString command = arguments.value(0);
    // Each group fixes an argument count: e.g. "input" alone lists, "input HDMI1" switches, "input
    // a b" is rejected, and power needs exactly one of on, off or status. An empty command matches
    // no group and prints the usage.
    const bool takesArgument = command == "press" || command == "send" || command == "get";
    const bool takesNone = command == "hide" || command == "show" || command == "wake";
    const bool takesMaybe = command == "input" || command == "app";
    const bool power = command == "power" && arguments.size() == 2 &&
                       (arguments[1] == "on" || arguments[1] == "off" || arguments[1] == "status");
    if (!(takesArgument && arguments.size() == 2) && !(takesNone && arguments.size() == 1) && !power &&
        !(takesMaybe && arguments.size() <= 2)) {
        printUsage(stderr);
        return Usage;
    }

    // Built only after the checks, so wrong usage never starts the remote over the bus; its
    // destructor releases the object even when a Failure unwinds through run.
    ZappitClient remote(QDBusConnection::sessionBus(), remoteName.busName());
    if (command == "press") {
        const QString code = remote.code(arguments[1]);
        // The remote answers "-" for a missing or empty slot, so this becomes Refused instead of
        // sending "-" as a code.
        if (code == "-")
            throw Failure(Refused,
                          QCoreApplication::translate(
                              "zappitctl", "no command for \"%1\": no slot has that name, or it holds none")
                              .arg(arguments[1]));
        remote.send(code);
    } else if (command == "send") {
        remote.send(arguments[1]);
    } else if (command == "get") {
        print(stdout, remote.code(arguments[1]));
    } else if (command == "wake") {
        remote.wake();
    } else if (command == "power") {
        if (arguments[1] == "status")
            print(stdout, remote.powerStatus());
        else
            remote.setPower(arguments[1] == "on");
    } else if (command == "input" || command == "app") {
        if (arguments.size() == 1) {
            // The list call is chosen by the command; each name is printed on its own line.
            for (const QString& name : command == "input" ? remote.inputs() : remote.apps())
                print(stdout, name);
        } else if (command == "input") {
            remote.setInput(arguments[1]);
        } else {
            remote.launchApp(arguments[1]);
        }
    } else {
        // Only hide and show can reach this branch, since every other command was matched above.
        remote.setHidden(command == "hide");
    }
    return Ok;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The same translations as the program's, found the same way.
    zappit::Translations::install(app);
    try {
        return run(QCoreApplication::arguments().mid(1));
    } catch (const zappitctl::Failure& failure) {
        print(stderr, QStringLiteral("zappitctl: ") + failure.message());
        // The exit code the failing step chose, e.g. 3 when the remote cannot be reached.
        return failure.exitCode();
    }
}
