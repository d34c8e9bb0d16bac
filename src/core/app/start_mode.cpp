/*
 * Turns the command-line arguments into a StartMode. kindFromArguments() picks the kind in order
 * of priority: help, version, the automation switches, registration, else Normal. fromArguments()
 * then reads --remote unless help or version was asked for, turning any problem with it into
 * WrongUsage with a translated message, or notes --new-remote when no --remote was given.
 */
#include "core/app/start_mode.h"

#include <QCoreApplication>

namespace zappit {

namespace {

// Index 0 is the program path and is skipped; "/regserver" and "-RegServer" both match REGSERVER,
// but "--regserver" does not, since only one leading character is removed.
bool hasSwitch(const QStringList& arguments, QLatin1String name) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument.size() < 2 ||
            (argument.front() != QLatin1Char('-') && argument.front() != QLatin1Char('/')))
            continue;
        if (QStringView(argument).mid(1).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

const QLatin1String remoteOption("--remote");

// The values of every --remote on the command line, a missing one as a null string.
QStringList remoteValues(const QStringList& arguments) {
    QStringList values;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // A bare --remote takes the next argument as its value and skips over it; as the last
        // argument it records a null QString, which fromArguments() reports as a missing name.
        if (argument == remoteOption)
            values.append(i + 1 < arguments.size() ? arguments.at(++i) : QString());
        else if (argument.startsWith(remoteOption + QLatin1Char('=')))
            values.append(argument.mid(remoteOption.size() + 1));
    }
    return values;
}

} // namespace

StartMode StartMode::fromArguments(const QStringList& arguments) {
    StartMode mode = kindFromArguments(arguments);
    if (mode.kind_ == Kind::ShowHelp || mode.kind_ == Kind::ShowVersion)
        return mode;
    const QStringList remotes = remoteValues(arguments);
    if (remotes.isEmpty()) {
        // --new-remote counts only as an exact argument after the program path.
        mode.asksForRemoteName_ = arguments.mid(1).contains(QLatin1String("--new-remote"));
        return mode;
    }
    // More than one --remote is refused even when all of them name the same remote.
    if (remotes.size() > 1) {
        mode.usageError_ = QCoreApplication::translate("StartMode", "--remote may be given once only.");
    } else if (remotes.front().isNull()) {
        mode.usageError_ = QCoreApplication::translate("StartMode", "--remote needs the name of a remote.");
    } else if (const auto remote = RemoteName::parse(remotes.front())) {
        mode.remote_ = *remote;
        return mode;
    } else {
        mode.usageError_ = QCoreApplication::translate("StartMode", "\"%1\" is not a remote's name: %2")
                               .arg(remotes.front(), RemoteName::problemWith(remotes.front()));
    }
    mode.kind_ = Kind::WrongUsage;
    return mode;
}

StartMode StartMode::kindFromArguments(const QStringList& arguments) {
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
