/*
 * Checks how command lines become a start mode and how errors escaping a top-level handler are
 * reported. StartMode::fromArguments takes the whole argument list, with the program's name first,
 * and yields a kind, a remote name and a usage error. The kind decides through endsAtOnce whether
 * the program stops after acting. runReportingErrors passes the handler's result through, and
 * turns any exception into a reported text and a false result.
 */
#include "core/app/start_mode.h"
#include "ui/windows/top_level_error.h"
#include "core/platform/error.h"

#include <gtest/gtest.h>

namespace zappit {
namespace {

// In these cases the first argument is never read as a switch. A server switch matches whole, in
// any case, after one "-" or "/". The help and version switches match only as written. Where two
// server switches meet, the expected kind is the later one's. Help beats version whichever comes
// first.
TEST(StartMode, Switches) {
    using Kind = StartMode::Kind;
    // Each row pairs one command line with the kind it must give.
    const struct {
        QStringList arguments;
        Kind kind;
    } cases[] = {
        {{"zappit"}, Kind::Normal},
        {{"zappit", "-Automation"}, Kind::Automation},
        {{"zappit", "x", "/EMBEDDING"}, Kind::Automation},
        {{"zappit", "/regserver"}, Kind::RegisterServer},
        {{"zappit", "-UnRegServer", "-automation"}, Kind::Automation},
        {{"zappit", "-UnRegServer", "/regserver"}, Kind::RegisterServer},
        {{"zappit", "x", "/UNREGSERVER"}, Kind::UnregisterServer},
        {{"zappit", "AUTOMATION"}, Kind::Normal},
        {{"zappit", "--automation"}, Kind::Normal},
        {{"zappit", "-automationx"}, Kind::Normal},
        {{"-automation"}, Kind::Normal},
        {{"zappit", "--help"}, Kind::ShowHelp},
        {{"zappit", "-h"}, Kind::ShowHelp},
        {{"zappit", "-AUTOMATION", "--version"}, Kind::ShowVersion},
        {{"zappit", "--version", "--help"}, Kind::ShowHelp},
        {{"zappit", "--Version"}, Kind::Normal},
        {{"--version"}, Kind::Normal},
    };
    // The joined arguments are streamed so that a failure names its command line.
    for (const auto& c : cases)
        EXPECT_EQ(StartMode::fromArguments(c.arguments).kind(), c.kind)
            << c.arguments.join(u' ').toStdString();
    // Registering, unregistering, help and version do their work and end. Automation and Normal go
    // on running.
    EXPECT_TRUE(StartMode(Kind::RegisterServer).endsAtOnce());
    EXPECT_TRUE(StartMode(Kind::UnregisterServer).endsAtOnce());
    EXPECT_TRUE(StartMode(Kind::ShowHelp).endsAtOnce());
    EXPECT_TRUE(StartMode(Kind::ShowVersion).endsAtOnce());
    EXPECT_FALSE(StartMode(Kind::Automation).endsAtOnce());
    EXPECT_FALSE(StartMode(Kind::Normal).endsAtOnce());
}

// A name given with --remote must start with a letter, hold only letters, digits and underscores,
// and be 1 to 32 characters long. A bad name, a missing value or a repeated --remote gives
// WrongUsage, an empty remote and the error text. A help request still wins over any such error.
TEST(StartMode, RemoteNamesAreTakenOrRefusedAsAWrongCommandLine) {
    using Kind = StartMode::Kind;
    const struct {
        QStringList arguments;
        Kind kind;
        QString remote;
        QString error;
    } cases[] = {
        {{"zappit", "--remote", "Tv"}, Kind::Normal, "Tv", ""},
        {{"zappit", "--remote=Avr_2", "-AUTOMATION"}, Kind::Automation, "Avr_2", ""},
        {{"zappit", "-REGSERVER", "--remote", "Bd"}, Kind::RegisterServer, "Bd", ""},
        {{"zappit", "--remote", "2tv"},
         Kind::WrongUsage,
         "",
         "\"2tv\" is not a remote's name: A remote's name starts with a letter and holds only letters, "
         "digits "
         "and underscores."},
        {{"zappit", "--remote=", "-AUTOMATION"},
         Kind::WrongUsage,
         "",
         "\"\" is not a remote's name: A remote's name cannot be empty."},
        {{"zappit", "--remote", QString(33, 'a')},
         Kind::WrongUsage,
         "",
         "\"" + QString(33, 'a') + "\" is not a remote's name: A remote's name has at most 32 characters."},
        {{"zappit", "--remote"}, Kind::WrongUsage, "", "--remote needs the name of a remote."},
        {{"zappit", "--remote", "A", "--remote", "B"},
         Kind::WrongUsage,
         "",
         "--remote may be given once only."},
        // The questions are answered whatever else is wrong.
        {{"zappit", "--remote", "2tv", "--help"}, Kind::ShowHelp, "", ""},
    };
    for (const auto& c : cases) {
        const StartMode mode = StartMode::fromArguments(c.arguments);
        EXPECT_EQ(mode.kind(), c.kind) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(mode.remote().text(), c.remote) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(mode.usageError(), c.error) << c.arguments.join(u' ').toStdString();
    }
    // With no --remote the mode carries the default remote.
    EXPECT_TRUE(StartMode::fromArguments({"zappit"}).remote().isDefault());
    // --new-remote asks for a name only when no --remote names one already.
    EXPECT_TRUE(StartMode::fromArguments({"zappit", "--new-remote"}).asksForRemoteName());
    EXPECT_FALSE(StartMode::fromArguments({"zappit", "--new-remote", "--remote", "Tv"}).asksForRemoteName());
    EXPECT_FALSE(StartMode::fromArguments({"zappit"}).asksForRemoteName());
}

// The handler's own result comes back when it returns. Either an Error or a std::exception thrown
// out of it is reported once with its text and gives false.
TEST(TopLevelError, EscapingErrorsAreReportedAndTheHandlersResultKept) {
    QStringList reported;
    const auto report = [&](const QString& text) { reported.append(text); };
    EXPECT_TRUE(runReportingErrors([] { return true; }, report));
    EXPECT_FALSE(runReportingErrors([]() -> bool { throw Error(QStringLiteral("Cannot send")); }, report));
    EXPECT_FALSE(runReportingErrors([]() -> bool { throw std::runtime_error("bad thing"); }, report));
    // Reports keep the order in which the errors happened.
    EXPECT_EQ(reported, (QStringList{QStringLiteral("Cannot send"), QStringLiteral("bad thing")}));
}

} // namespace
} // namespace zappit
