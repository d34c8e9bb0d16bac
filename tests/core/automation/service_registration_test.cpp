/*
 * Tests how ServiceRegistration builds and installs the files that let the session bus start the
 * program for automation: the D-Bus service file, its interface files, and, for a named remote, a
 * desktop entry. Content checks use fixed paths and touch no disk, while install and remove run
 * under temporary folders and read the files back. Failures are provoked by putting a file or a
 * non-empty folder where a path must go. The last test sets XDG_DATA_HOME and puts the old value
 * back.
 */
#include "core/automation/service_registration.h"

#include "core/platform/error.h"
#include "support/file_contents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zappit {
namespace {

QByteArray contentOf(const QString& path) {
    return test::fileContents(path);
}

TEST(ServiceRegistration, ServiceFileStartsThisProgramForAutomation) {
    // The Exec path is wrapped in single quotes once it holds a space or a shell character, and a
    // quote inside becomes '\'' (close, escaped quote, reopen), so /home/me/it's/zappit is written
    // as '/home/me/it'\''s/zappit'.
    const struct {
        QString executable;
        QByteArray exec;
    } cases[] = {
        {"/opt/zappit/bin/zappit", "Exec=/opt/zappit/bin/zappit -AUTOMATION\n"},
        {"/home/me/My Programs/zappit", "Exec='/home/me/My Programs/zappit' -AUTOMATION\n"},
        {"/home/me/it's/zappit", "Exec='/home/me/it'\\''s/zappit' -AUTOMATION\n"},
        {"/home/me/\"x\"$y/zappit", "Exec='/home/me/\"x\"$y/zappit' -AUTOMATION\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServiceRegistration("/data", c.executable).serviceFileContent(),
                  "[D-BUS Service]\nName=Zappit.SonyZappit\n" + c.exec)
            << c.executable.toStdString();
}

TEST(ServiceRegistration, ANamedRemoteHasAServiceFileAndADesktopEntryOfItsOwn) {
    QTemporaryDir dir;
    const ServiceRegistration standard(dir.filePath("data"), "/opt/zappit/zappit");
    // A named remote gets its name as a suffix on the bus name and passes --remote with that name
    // to the program, so it can run beside the default instance.
    const ServiceRegistration named(dir.filePath("data"), "/opt/zappit/zappit", *RemoteName::parse("Bd"));
    EXPECT_EQ(named.serviceFilePath(), dir.filePath("data/dbus-1/services/Zappit.SonyZappit.Bd.service"));
    EXPECT_EQ(
        named.serviceFileContent(),
        "[D-BUS Service]\nName=Zappit.SonyZappit.Bd\nExec=/opt/zappit/zappit --remote Bd -AUTOMATION\n");
    EXPECT_EQ(named.desktopEntryPath(), dir.filePath("data/applications/zappit-Bd.desktop"));
    // Only a named remote gets a desktop entry; the default registration reports an empty path for
    // it.
    EXPECT_TRUE(standard.desktopEntryPath().isEmpty());

    standard.install();
    named.install();
    const QByteArray entry = contentOf(named.desktopEntryPath());
    for (const char* line :
         {"[Desktop Entry]\n", "\nName=Zappit - Bd\n", "\nExec=/opt/zappit/zappit --remote Bd\n",
          "\nStartupWMClass=Zappit-Bd\n", "\nIcon=zappit\n"})
        EXPECT_TRUE(entry.contains(line)) << line;

    // Unregistering the named remote leaves the default one's files, the interfaces among them.
    named.remove();
    EXPECT_FALSE(QFile::exists(named.serviceFilePath()));
    EXPECT_FALSE(QFile::exists(named.desktopEntryPath()));
    for (const QString& path : QStringList{standard.serviceFilePath()} + standard.interfaceFilePaths())
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
}

TEST(ServiceRegistration, ADesktopEntryQuotesTheExecutableAsDesktopFilesRequire) {
    // Desktop-file quoting differs from the service file: double quotes for spaces, and % doubled
    // even outside quotes. The C++ literals add one more level of escaping, so for a"b the file
    // itself holds a\\"b, with two backslashes.
    const struct {
        QString executable;
        QByteArray exec;
    } cases[] = {
        {"/opt/zappit/zappit", "Exec=/opt/zappit/zappit --remote Tv\n"},
        {"/home/me/My Programs/zappit", "Exec=\"/home/me/My Programs/zappit\" --remote Tv\n"},
        {"/home/me/100%/zappit", "Exec=/home/me/100%%/zappit --remote Tv\n"},
        // In quotes " ` $ \\ take a backslash, and every backslash is doubled as in any string value.
        {"/home/me/a\"b$c/zappit", "Exec=\"/home/me/a\\\\\"b\\\\$c/zappit\" --remote Tv\n"},
        {"/home/me/a\\b/zappit", "Exec=\"/home/me/a\\\\\\\\b/zappit\" --remote Tv\n"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(ServiceRegistration("/data", c.executable, *RemoteName::parse("Tv"))
                        .desktopEntryContent()
                        .contains(c.exec))
            << c.executable.toStdString();
}

TEST(ServiceRegistration, PathsThatWouldBreakTheFileAreRefused) {
    // A CR or LF would end the Exec line early and start a new line in the file, and a relative or
    // empty path gives the bus nothing it can start.
    for (const QString executable : {"/tmp/a\nExec=/bin/evil/zappit", "/tmp/a\rb/zappit", "zappit", ""})
        EXPECT_THROW(ServiceRegistration("/data", executable).serviceFileContent(), Error)
            << executable.toStdString();
}

TEST(ServiceRegistration, InstallWritesEveryFileAndRemoveTakesThemAway) {
    QTemporaryDir dir;
    const ServiceRegistration registration(dir.filePath("data"), "/opt/zappit/zappit");
    EXPECT_EQ(registration.serviceFilePath(), dir.filePath("data/dbus-1/services/Zappit.SonyZappit.service"));
    registration.install();
    EXPECT_EQ(contentOf(registration.serviceFilePath()), registration.serviceFileContent());
    const QStringList interfaces = registration.interfaceFilePaths();
    // The two interface files are copied unchanged from the source tree, which the loop checks
    // against the copies under ZAPPIT_SOURCE_DIR.
    ASSERT_EQ(interfaces.size(), 2);
    for (const QString& path : interfaces) {
        const QString name = QFileInfo(path).fileName();
        EXPECT_EQ(contentOf(path),
                  contentOf(QStringLiteral(ZAPPIT_SOURCE_DIR "/src/core/automation/") + name))
            << name.toStdString();
    }
    // Installing again replaces the files whole.
    registration.install();
    EXPECT_EQ(contentOf(registration.serviceFilePath()), registration.serviceFileContent());

    registration.remove();
    for (const QString& path : QStringList{registration.serviceFilePath()} + interfaces)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    // Nothing left to remove is no failure.
    EXPECT_NO_THROW(registration.remove());
}

TEST(ServiceRegistration, FailuresSayWhatCouldNotBeWrittenOrRemoved) {
    QTemporaryDir dir;
    // A file where the services folder should be: nothing can be created beneath it.
    QFile blocker(dir.filePath("dbus-1"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const ServiceRegistration blocked(dir.path(), "/opt/zappit/zappit");
    try {
        blocked.install();
        FAIL() << "install succeeded";
    } catch (const Error& error) {
        // The error opens with a heading line and names the file that could not be written.
        EXPECT_TRUE(error.text().startsWith("Error creating system registry entry\n"))
            << error.text().toStdString();
        EXPECT_TRUE(error.text().contains(blocked.serviceFilePath())) << error.text().toStdString();
    }

    // A service file that cannot be removed (here a folder with something in it) is reported, not
    // passed over as if the server were unregistered.
    QTemporaryDir other;
    const ServiceRegistration stuck(other.path(), "/opt/zappit/zappit");
    // A non-empty folder at the service file's path cannot be deleted as a file, so remove must
    // throw instead of treating the file as already gone.
    ASSERT_TRUE(QDir().mkpath(stuck.serviceFilePath() + "/inside"));
    try {
        stuck.remove();
        FAIL() << "remove succeeded";
    } catch (const Error& error) {
        EXPECT_TRUE(error.text().contains(stuck.serviceFilePath())) << error.text().toStdString();
    }
}

TEST(ServiceRegistration, DataHomeFollowsXdgDataHome) {
    // The old value is saved so the variable can be restored for later tests.
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    // A trailing slash is stripped, and an empty or relative value falls back to .local/share
    // under the home folder, since the XDG base directory rules treat relative paths as invalid.
    const struct {
        const char* value;
        QString expected;
    } cases[] = {
        {"/srv/data/", "/srv/data"},
        {"", QDir::homePath() + "/.local/share"},
        {"relative/data", QDir::homePath() + "/.local/share"},
    };
    for (const auto& c : cases) {
        qputenv("XDG_DATA_HOME", c.value);
        EXPECT_EQ(ServiceRegistration::defaultDataHome(), c.expected) << c.value;
    }
    qputenv("XDG_DATA_HOME", previous);
}

} // namespace
} // namespace zappit
