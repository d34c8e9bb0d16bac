/*
 * Turns the command line into a StartMode, checking in a fixed order: help, version, automation or
 * embedding, registration, unregistration, and otherwise a normal start. Help and version must
 * match exactly; the other switches go through hasSwitch.
 */
#include "app/start_mode.h"

namespace zappit {

namespace {

bool hasSwitch(const QStringList& arguments, QLatin1String name) {
    // Index 0 is the program path. Both "/regserver" and "-RegServer" match REGSERVER.
    // "--regserver" does not, because only its first character is dropped.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // A bare "-" or "/" is too short and is skipped.
        if (argument.size() < 2 ||
            (argument.front() != QLatin1Char('-') && argument.front() != QLatin1Char('/')))
            continue;
        if (QStringView(argument).mid(1).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

StartMode StartMode::fromArguments(const QStringList& arguments) {
    // Help and version are exact, case-sensitive matches anywhere after the program path.
    const QStringList options = arguments.mid(1);
    if (options.contains(QLatin1String("--help")) || options.contains(QLatin1String("-h")))
        return StartMode(Kind::ShowHelp);
    if (options.contains(QLatin1String("--version")))
        return StartMode(Kind::ShowVersion);
    // Automation is looked for first: a bus or script that starts the server never has it register.
    if (hasSwitch(arguments, QLatin1String("AUTOMATION")) || hasSwitch(arguments, QLatin1String("EMBEDDING")))
        return StartMode(Kind::Automation);
    if (hasSwitch(arguments, QLatin1String("REGSERVER")))
        return StartMode(Kind::RegisterServer);
    if (hasSwitch(arguments, QLatin1String("UNREGSERVER")))
        return StartMode(Kind::UnregisterServer);
    return StartMode(Kind::Normal);
}

} // namespace zappit
