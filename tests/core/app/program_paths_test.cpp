/*
 * Checks where the program keeps its files: the configuration folder under XDG_CONFIG_HOME or
 * HOME, and folders made for the owner alone. It also checks the test for an installed copy, where
 * default sets are taken from, the ZAPPIT_HOME override, the rules for remote names and a
 * per-remote data folder. Environment variables are changed only through ScopedVariable, which
 * puts them back, so one test's settings do not reach the next.
 */
#include "core/app/program_paths.h"
#include "core/app/remote_name.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zappit {
namespace {

// Sets (or with a null value removes) an environment variable for as long as it lives.
class ScopedVariable {
public:
    // Records whether the variable was set as well as its value, because qgetenv gives an empty
    // array for an unset variable. A variable that was set but empty must be restored as set, not
    // removed.
    ScopedVariable(const char* name, const char* value)
        : name_(name), previous_(qgetenv(name)), hadPrevious_(qEnvironmentVariableIsSet(name)) {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedVariable() {
        if (hadPrevious_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    QByteArray previous_;
    bool hadPrevious_;
};

mode_t modeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    // Keeps the permission, setuid, setgid and sticky bits and drops the file type bits, so a
    // folder that only its owner may enter compares as 0700.
    return info.st_mode & 07777;
}

TEST(ProgramPaths, TheConfigFolderFollowsAnAbsoluteXdgConfigHome) {
    const struct {
        const char* configHome;
        const char* expected;
    } cases[] = {
        {"/srv/people/ann/cfg", "/srv/people/ann/cfg/zappit"},
        {"/srv/people/ann/cfg/", "/srv/people/ann/cfg/zappit"},
        // Relative and empty values are invalid and ignored.
        {"cfg", "/home/ann/.config/zappit"},
        {"", "/home/ann/.config/zappit"},
        {nullptr, "/home/ann/.config/zappit"},
    };
    // HOME is fixed so the fallback folder is known. A trailing slash is dropped, and a relative,
    // empty or unset XDG_CONFIG_HOME falls back to HOME/.config.
    const ScopedVariable home("HOME", "/home/ann");
    for (const auto& c : cases) {
        const ScopedVariable config("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(ProgramPaths::configDir().toStdString(), c.expected)
            << (c.configHome ? c.configHome : "unset");
    }
}

TEST(ProgramPaths, PrivateFoldersAreMadeForTheUserAloneAndExistingOnesKeepTheirMode) {
    QTemporaryDir dir;
    // With the mask at zero, the folder gets whatever mode makePrivateDir asks for, so 0700 shows
    // that it restricts access itself. The old mask is put back before any assertion can end the
    // test.
    const mode_t oldMask = ::umask(0);
    const QString nested = dir.filePath(QStringLiteral("config/zappit"));
    const bool made = ProgramPaths::makePrivateDir(nested);
    ::umask(oldMask);
    ASSERT_TRUE(made);
    EXPECT_EQ(modeOf(nested), mode_t(0700));
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("config"))), mode_t(0700));

    const QString shared = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0755), 0);
    // An existing folder is accepted as it stands, and its wider mode is left untouched.
    EXPECT_TRUE(ProgramPaths::makePrivateDir(shared));
    EXPECT_EQ(modeOf(shared), mode_t(0755));

    // A file where the folder should be is no folder.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(ProgramPaths::makePrivateDir(blocker.fileName() + QStringLiteral("/zappit")));
}

TEST(ProgramPaths, AnInstalledCopyIsAnExecutableWithItsDataUnderTheSharedDataFolder) {
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    // The data folder is share/zappit under the parent of the executable's folder, whether or not
    // it exists. A copy counts as installed only once that folder holds Ircc_Xml.
    EXPECT_EQ(ProgramPaths::installedDataDir(bin), prefix.filePath(QStringLiteral("share/zappit")));
    EXPECT_FALSE(ProgramPaths::isInstalledCopy(bin));

    ASSERT_TRUE(QDir().mkpath(prefix.filePath(QStringLiteral("share/zappit/Ircc_Xml"))));
    EXPECT_TRUE(ProgramPaths::isInstalledCopy(bin));

    // Default sets beside the executable make it a copy in a folder of its own, as the build tree is.
    ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral("/Ircc_Xml")));
    EXPECT_FALSE(ProgramPaths::isInstalledCopy(bin));
}

TEST(ProgramPaths, TheDefaultSetsComeFromBesideTheProgramOrFromTheInstalledDataFolder) {
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    const QString installed = prefix.filePath(QStringLiteral("share/zappit/Ircc_Xml"));
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(installed));
    // irccXmlDirFor takes the Ircc_Xml folder inside its first argument when there is one, and the
    // installed one otherwise.
    EXPECT_EQ(ProgramPaths::irccXmlDirFor(bin, bin), installed);

    QTemporaryDir home;
    EXPECT_EQ(ProgramPaths::irccXmlDirFor(home.path(), bin), installed);
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("Ircc_Xml"))));
    EXPECT_EQ(ProgramPaths::irccXmlDirFor(home.path(), bin), home.filePath(QStringLiteral("Ircc_Xml")));
}

TEST(ProgramPaths, AWritableZappitHomeHoldsTheFiles) {
    QTemporaryDir home;
    QTemporaryDir config;
    const ScopedVariable zappitHome("ZAPPIT_HOME", QFile::encodeName(home.path()).constData());
    const ScopedVariable configHome("XDG_CONFIG_HOME", QFile::encodeName(config.path()).constData());
    EXPECT_EQ(ProgramPaths::dataDir(), home.path());
    EXPECT_EQ(ProgramPaths::dataFile(QStringLiteral("zappit.ini")),
              home.filePath(QStringLiteral("zappit.ini")));
    // ZAPPIT_HOME becomes the data folder, and nothing is created in the configuration folder.
    EXPECT_FALSE(QFileInfo::exists(config.filePath(QStringLiteral("zappit"))));
}

TEST(RemoteName, NamesAreALetterThenLettersDigitsOrUnderscoresUpTo32) {
    // Exactly 32 characters pass and 33 fail. Only ASCII letters count, so an umlaut fails, and
    // path-like or switch-like text never passes. parse and problemWith must agree on every case.
    const struct {
        QString text;
        bool valid;
    } cases[] = {
        {"Tv", true},
        {"living_room_2", true},
        {"B", true},
        {"a2345678901234567890123456789012", true},
        {"a23456789012345678901234567890123", false},
        {"", false},
        {"2tv", false},
        {"_tv", false},
        {"my tv", false},
        {"tv-1", false},
        {"..", false},
        {"a/b", false},
        {"Fernseher\u00e4", false},
        {"-AUTOMATION", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RemoteName::parse(c.text).has_value(), c.valid) << c.text.toStdString();
        EXPECT_EQ(RemoteName::problemWith(c.text).isEmpty(), c.valid) << c.text.toStdString();
    }
}

TEST(RemoteName, TheDefaultRemoteKeepsTodaysNamesAndANamedOneAddsItsName) {
    const RemoteName standard;
    // The unnamed remote keeps the plain names. A named one adds its name to the bus name, window
    // title and desktop file name, and passes it on as --remote NAME.
    EXPECT_EQ(standard.busName(), "Zappit.SonyZappit");
    EXPECT_EQ(standard.windowTitle(), "Zappit");
    EXPECT_EQ(standard.desktopFileName(), "zappit");
    EXPECT_TRUE(standard.arguments().isEmpty());

    const RemoteName tv = *RemoteName::parse("Living_TV");
    EXPECT_EQ(tv.busName(), "Zappit.SonyZappit.Living_TV");
    EXPECT_EQ(tv.windowTitle(), "Zappit - Living_TV");
    EXPECT_EQ(tv.desktopFileName(), "zappit-Living_TV");
    EXPECT_EQ(tv.arguments(), (QStringList{"--remote", "Living_TV"}));
}

TEST(ProgramPaths, ANamedRemoteKeepsItsFilesInAPrivateFolderOfItsOwn) {
    QTemporaryDir home;
    ScopedVariable zappitHome("ZAPPIT_HOME", QFile::encodeName(home.path()).constData());
    EXPECT_EQ(ProgramPaths::dataDir(), home.path());
    EXPECT_TRUE(ProgramPaths::remoteNames().isEmpty());

    // useRemote changes process-wide state: the data folder moves to remotes/NAME, made private,
    // until the unnamed remote is chosen again at the end, which keeps later tests unaffected.
    ProgramPaths::useRemote(*RemoteName::parse("Bluray"));
    EXPECT_EQ(ProgramPaths::dataDir(), home.filePath("remotes/Bluray"));
    EXPECT_EQ(ProgramPaths::dataFile("zappit.ini"), home.filePath("remotes/Bluray/zappit.ini"));
    EXPECT_EQ(modeOf(home.filePath("remotes/Bluray")), mode_t(0700));
    // Folders that are no remote's name are not listed.
    ASSERT_TRUE(QDir(home.path()).mkpath("remotes/Avr"));
    ASSERT_TRUE(QDir(home.path()).mkpath("remotes/not a remote"));
    ASSERT_TRUE(QDir(home.path()).mkpath("remotes/9lives"));
    // Only folders whose names parse are listed, so the one with a space and the one with a
    // leading digit drop out.
    EXPECT_EQ(ProgramPaths::remoteNames(), (QStringList{"Avr", "Bluray"}));
    ProgramPaths::useRemote(RemoteName());
    EXPECT_EQ(ProgramPaths::dataDir(), home.path());
}

} // namespace
} // namespace zappit
