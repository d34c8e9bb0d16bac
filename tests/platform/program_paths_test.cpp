/*
 * Tests ProgramPaths against a controlled environment and temporary folders. configDir follows an
 * absolute XDG_CONFIG_HOME and otherwise uses HOME plus .config/zappit. makePrivateDir makes new
 * folders 0700 and leaves existing ones alone. An installed copy is recognised by its data under
 * the prefix's share/zappit, with no default sets beside the executable. ZAPPIT_HOME redirects
 * data files without creating the config folder. ScopedVariable puts back each variable it
 * touches, so tests do not leak settings into one another.
 */
#include "platform/program_paths.h"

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
    // The old value and whether it was set are both taken before the change, because qgetenv reads
    // an unset variable and an empty one alike.
    ScopedVariable(const char* name, const char* value)
        : name_(name), previous_(qgetenv(name)), hadPrevious_(qEnvironmentVariableIsSet(name)) {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedVariable() {
        // Restores the exact prior state: the old value is set again even when empty, and the
        // variable is removed if it was absent.
        if (hadPrevious_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }
    // A copy would restore the variable a second time from its own destructor.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Points at the caller's string, which must outlive this object; the tests pass literals.
    const char* name_;
    QByteArray previous_;
    bool hadPrevious_;
};

mode_t modeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    // Keeps only the permission bits, so the result compares directly with values such as 0700.
    return info.st_mode & 07777;
}

TEST(ProgramPaths, TheConfigFolderFollowsAnAbsoluteXdgConfigHome) {
    // Each case sets XDG_CONFIG_HOME, or unsets it for nullptr, while HOME stays fixed. A trailing
    // slash gives the same folder.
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
    // HOME is fixed so the fallback folder has a known value.
    const ScopedVariable home("HOME", "/home/ann");
    for (const auto& c : cases) {
        const ScopedVariable config("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(ProgramPaths::configDir().toStdString(), c.expected)
            << (c.configHome ? c.configHome : "unset");
    }
}

TEST(ProgramPaths, PrivateFoldersAreMadeForTheUserAloneAndExistingOnesKeepTheirMode) {
    QTemporaryDir dir;
    // With a zero umask, the modes seen below come from makePrivateDir alone, not from the user's
    // mask. The old mask is restored straight after the call.
    const mode_t oldMask = ::umask(0);
    const QString nested = dir.filePath(QStringLiteral("config/zappit"));
    const bool made = ProgramPaths::makePrivateDir(nested);
    ::umask(oldMask);
    ASSERT_TRUE(made);
    EXPECT_EQ(modeOf(nested), mode_t(0700));
    // The missing parent "config" is made private too, not only the last folder.
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("config"))), mode_t(0700));

    const QString shared = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0755), 0);
    EXPECT_TRUE(ProgramPaths::makePrivateDir(shared));
    // An existing folder keeps its 0755, because makePrivateDir only sets the mode of what it
    // creates.
    EXPECT_EQ(modeOf(shared), mode_t(0755));

    // A file where the folder should be is no folder.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Fails because one component of the path is a regular file.
    EXPECT_FALSE(ProgramPaths::makePrivateDir(blocker.fileName() + QStringLiteral("/zappit")));
}

TEST(ProgramPaths, AnInstalledCopyIsAnExecutableWithItsDataUnderTheSharedDataFolder) {
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    // The data folder comes from the executable folder's parent: prefix/bin gives
    // prefix/share/zappit. It does not yet have to exist.
    EXPECT_EQ(ProgramPaths::installedDataDir(bin), prefix.filePath(QStringLiteral("share/zappit")));
    EXPECT_FALSE(ProgramPaths::isInstalledCopy(bin));

    ASSERT_TRUE(QDir().mkpath(prefix.filePath(QStringLiteral("share/zappit/Ircc_Xml"))));
    // Ircc_Xml under the shared data folder is what makes it an installed copy.
    EXPECT_TRUE(ProgramPaths::isInstalledCopy(bin));

    // Default sets beside the executable make it a copy in a folder of its own, as the build tree is.
    ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral("/Ircc_Xml")));
    // With Ircc_Xml beside the executable as well, the copy is treated as self-contained rather
    // than installed.
    EXPECT_FALSE(ProgramPaths::isInstalledCopy(bin));
}

TEST(ProgramPaths, AWritableZappitHomeHoldsTheFiles) {
    QTemporaryDir home;
    QTemporaryDir config;
    const ScopedVariable zappitHome("ZAPPIT_HOME", QFile::encodeName(home.path()).constData());
    const ScopedVariable configHome("XDG_CONFIG_HOME", QFile::encodeName(config.path()).constData());
    EXPECT_EQ(ProgramPaths::dataDir(), home.path());
    EXPECT_EQ(ProgramPaths::dataFile(QStringLiteral("zappit.ini")),
              home.filePath(QStringLiteral("zappit.ini")));
    // Using ZAPPIT_HOME does not create the config folder as a side effect.
    EXPECT_FALSE(QFileInfo::exists(config.filePath(QStringLiteral("zappit"))));
}

} // namespace
} // namespace zappit
