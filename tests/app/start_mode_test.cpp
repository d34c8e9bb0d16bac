/*
 * Checks how command-line arguments pick a start mode and which modes end the program at once.
 * Then checks that runReportingErrors passes a handler's result through, and that an exception
 * escaping the handler is reported as a message with false returned.
 */
#include "app/start_mode.h"
#include "app/top_level_error.h"
#include "platform/error.h"

#include <gtest/gtest.h>

namespace zappit {
namespace {

TEST(StartMode, Switches) {
    using Kind = StartMode::Kind;
    // The table fixes the matching rules. The first argument is the program's own and never
    // matches. Windows-style switches take one - or a / in any case, and only the exact word.
    // --help, -h and --version match only as written. Where switches clash, help beats version,
    // version beats automation, and both automation and register beat unregister.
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
    for (const auto& c : cases)
        EXPECT_EQ(StartMode::fromArguments(c.arguments).kind(), c.kind)
            << c.arguments.join(u' ').toStdString();
    EXPECT_TRUE(StartMode(Kind::RegisterServer).endsAtOnce());
    EXPECT_TRUE(StartMode(Kind::UnregisterServer).endsAtOnce());
    EXPECT_TRUE(StartMode(Kind::ShowHelp).endsAtOnce());
    EXPECT_TRUE(StartMode(Kind::ShowVersion).endsAtOnce());
    EXPECT_FALSE(StartMode(Kind::Automation).endsAtOnce());
    EXPECT_FALSE(StartMode(Kind::Normal).endsAtOnce());
}

TEST(TopLevelError, EscapingErrorsAreReportedAndTheHandlersResultKept) {
    QStringList reported;
    const auto report = [&](const QString& text) { reported.append(text); };
    EXPECT_TRUE(runReportingErrors([] { return true; }, report));
    EXPECT_FALSE(runReportingErrors([]() -> bool { throw Error(QStringLiteral("Cannot send")); }, report));
    EXPECT_FALSE(runReportingErrors([]() -> bool { throw std::runtime_error("bad thing"); }, report));
    EXPECT_EQ(reported, (QStringList{QStringLiteral("Cannot send"), QStringLiteral("bad thing")}));
}

} // namespace
} // namespace zappit
