// The installed program. The suite installs this build twice: into a staging folder with DESTDIR
// (prefix /usr), as a package build does, and into a prefix of its own, from which it runs the
// installed copy against a simulated device: a first start under Xvfb where xdotool chooses the
// device as a user would, then a start by the session bus for zappitctl.
#include "core/automation/private_bus.h"
#include "support/child_tools.h"
#include "support/file_contents.h"
#include "support/sim_device.h"
#include "support/virtual_display.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <memory>

namespace zappit::test {
namespace {

const QString kVolumeUp = QStringLiteral("AAAAAQAAAAEAAAASAw==");

class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root = std::make_unique<QTemporaryDir>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESTDIR"), stage());
        installResult = runTool(QStringLiteral(ZAPPIT_CMAKE_COMMAND),
                                {"--install", ZAPPIT_BINARY_DIR, "--prefix", "/usr"}, environment, 120000);
        if (installResult.exitCode == 0) {
            environment.remove(QStringLiteral("DESTDIR"));
            installResult =
                runTool(QStringLiteral(ZAPPIT_CMAKE_COMMAND),
                        {"--install", ZAPPIT_BINARY_DIR, "--prefix", prefix()}, environment, 120000);
        }
    }
    static void TearDownTestSuite() { root.reset(); }

    void SetUp() override { ASSERT_EQ(installResult.exitCode, 0) << installResult.err.toStdString(); }

    static QString stage() { return root->filePath(QStringLiteral("stage")); }
    static QString prefix() { return root->filePath(QStringLiteral("prefix")); }
    static QString staged(const QString& path) { return stage() + QStringLiteral("/usr/") + path; }
    static QString inPrefix(const QString& path) { return prefix() + QLatin1Char('/') + path; }

    static inline std::unique_ptr<QTemporaryDir> root;
    static inline ToolResult installResult;
};

// A key's value in a desktop-entry-like file (the desktop entry, the bus's service file).
QString entryValue(const QString& path, const QString& key) {
    for (const QByteArray& line : fileContents(path).split('\n'))
        if (line.startsWith((key + QLatin1Char('=')).toUtf8()))
            return QString::fromUtf8(line.mid(key.size() + 1));
    return {};
}

TEST_F(Installed, EveryFileGoesUnderThePrefixInsideDestdir) {
    QStringList expected{
        "bin/zappit",
        "bin/zappitctl",
        "share/zappit/Ircc_Xml/Bravia_default.xml",
        "share/zappit/Ircc_Xml/BD_default.xml",
        "share/zappit/Ircc_Xml/AVReceiver_default.xml",
        "share/zappit/translations/zappit_de.qm",
        "share/zappit/translations/zappit_fr.qm",
        "share/zappit/translations/zappit_es.qm",
        "share/applications/zappit.desktop",
        "share/metainfo/io.github.zappit.Zappit.metainfo.xml",
        "share/dbus-1/services/Zappit.SonyZappit.service",
        "share/dbus-1/interfaces/Zappit.SonyZappit.xml",
        "share/dbus-1/interfaces/Zappit.ISonyZappit.xml",
        "share/man/man1/zappit.1",
        "share/man/man1/zappitctl.1",
        "share/bash-completion/completions/zappitctl",
        "share/doc/zappit/README.md",
        "share/doc/zappit/docs/screenshots/remote.png",
    };
    for (const char* size : {"16", "24", "32", "48", "64", "128", "256", "512"})
        expected.append(QStringLiteral("share/icons/hicolor/%1x%1/apps/zappit.png").arg(size));
    for (const QString& path : expected)
        EXPECT_TRUE(QFileInfo(staged(path)).isFile()) << path.toStdString();

    QDirIterator everything(stage(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (everything.hasNext()) {
        const QString path = everything.next();
        EXPECT_TRUE(path.startsWith(stage() + QStringLiteral("/usr/"))) << path.toStdString();
    }

    // The bus and the menu start the executable where it will be once installed, not in the stage.
    EXPECT_EQ(entryValue(staged("share/dbus-1/services/Zappit.SonyZappit.service"), "Exec"),
              QStringLiteral("/usr/bin/zappit -AUTOMATION"));
    EXPECT_EQ(entryValue(staged("share/applications/zappit.desktop"), "Exec"),
              QStringLiteral("/usr/bin/zappit"));
    EXPECT_EQ(entryValue(inPrefix("share/dbus-1/services/Zappit.SonyZappit.service"), "Exec"),
              inPrefix("bin/zappit") + QStringLiteral(" -AUTOMATION"));
}

TEST_F(Installed, TheAboutWindowsDefaultPagesAreInstalled) {
    const QStringList targets = QStringLiteral(ZAPPIT_ABOUT_TARGETS).split(u'|');
    for (const QString& target : targets) {
        // Addresses of the web are not ours to check; a relative one names an installed page.
        if (target.isEmpty() || !QUrl(target).isRelative())
            continue;
        EXPECT_TRUE(QFileInfo(staged("share/doc/zappit/" + target)).isFile()) << target.toStdString();
    }
}

TEST_F(Installed, TheDesktopFilesPassTheirValidators) {
    const ToolResult desktop =
        runTool(QStringLiteral("desktop-file-validate"), {staged("share/applications/zappit.desktop")},
                QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(desktop.exitCode, 0) << (desktop.out + desktop.err).toStdString();
    // Hints are advice, such as the two main categories the menu is asked to list it under.
    for (const QString& line : (desktop.out + desktop.err).split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.contains(QStringLiteral(": hint: "))) << line.toStdString();

    const ToolResult metainfo =
        runTool(QStringLiteral("appstreamcli"),
                {"validate", "--no-net", staged("share/metainfo/io.github.zappit.Zappit.metainfo.xml")},
                QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(metainfo.exitCode, 0) << (metainfo.out + metainfo.err).toStdString();

    for (const char* page : {"zappit.1", "zappitctl.1"}) {
        const ToolResult man =
            runTool(QStringLiteral("groff"),
                    {"-man", "-Tutf8", "-z", "-ww", staged(QStringLiteral("share/man/man1/") + page)},
                    QProcessEnvironment::systemEnvironment());
        EXPECT_EQ(man.exitCode, 0) << page;
        EXPECT_TRUE(man.err.isEmpty()) << page << ": " << man.err.toStdString();
    }
}

TEST_F(Installed, BothProgramsAnswerHelpAndVersionWithoutADisplay) {
    QProcessEnvironment bare;
    bare.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    const struct {
        const char* program;
        const char* option;
        const char* starts;
    } cases[] = {
        {"bin/zappit", "--version", "zappit 1.3.1\n"},
        {"bin/zappit", "--help", "Usage: zappit"},
        {"bin/zappitctl", "--version", "zappitctl 1.3.1\n"},
        {"bin/zappitctl", "--help", "Usage: zappitctl"},
    };
    for (const auto& c : cases) {
        const ToolResult result = runTool(inPrefix(c.program), {c.option}, bare, 10000);
        EXPECT_EQ(result.exitCode, 0) << c.program << " " << c.option << ": " << result.err.toStdString();
        EXPECT_TRUE(result.out.startsWith(QLatin1String(c.starts))) << result.out.toStdString();
    }
}

// The windows whose name, or class, matches the pattern, by xdotool.
QStringList windowsBy(const char* field, const QString& pattern, const QProcessEnvironment& environment) {
    return runTool(QStringLiteral("xdotool"), {"search", field, pattern}, environment, 5000)
        .out.split(u'\n', Qt::SkipEmptyParts);
}

// A window of that name whose class is the one the desktop entry names, once one is there.
QString windowOfClass(const QString& windowClass, const QString& name,
                      const QProcessEnvironment& environment) {
    const QStringList ofClass = windowsBy("--class", "^" + windowClass + "$", environment);
    for (const QString& window : windowsBy("--name", "^" + name + "$", environment))
        if (ofClass.contains(window))
            return window;
    return {};
}

TEST_F(Installed, BashCompletesCommandsAndSlotNames) {
    const struct {
        const char* words;
        int current;
        const char* expected;
    } cases[] = {
        {"zappitctl h", 1, "hide"},
        {"zappitctl press Vol", 2, "VolumeDown VolumeUp"},
        {"zappitctl get num", 2, ""}, // completion is by the case the slots are written in
        {"zappitctl get Num1", 2, "Num1"},
        {"zappitctl send A", 2, ""},
        {"zappitctl hide x", 2, ""},
        {"zappitctl --remote Tv press Vol", 4, "VolumeDown VolumeUp"},
        {"zappitctl --remote Tv h", 3, "hide"},
        {"zappitctl po", 1, "power"},
        {"zappitctl --remote Tv power o", 4, "on off"},
    };
    for (const auto& c : cases) {
        const QString script = QStringLiteral("source \"$1\"; COMP_WORDS=($2); COMP_CWORD=$3; _zappitctl; "
                                              "echo \"${COMPREPLY[*]}\"");
        const ToolResult result =
            runTool(QStringLiteral("bash"),
                    {"-c", script, "bash", staged("share/bash-completion/completions/zappitctl"),
                     QString::fromLatin1(c.words), QString::number(c.current)},
                    QProcessEnvironment::systemEnvironment(), 10000);
        EXPECT_EQ(result.out.trimmed().toStdString(), c.expected)
            << c.words << ": " << result.err.toStdString();
    }
}

mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST_F(Installed, FirstStartChoosesTheDeviceAndKeepsTheFilesInTheConfigFolder) {
    ASSERT_TRUE(SimulatedDevice::insidePrivateNetwork());
    for (const char* tool : {"Xvfb", "xdotool"})
        ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            << tool << " is missing";
    SimulatedDevice tv;
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("ZAPPIT_HOME"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("ZAPPIT_UPNP_INTERFACE"), QStringLiteral("lo"));
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    PrivateBus bus(inPrefix(QStringLiteral("share/dbus-1/services")), environment);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    const QString configDir = home.filePath(QStringLiteral("config/zappit"));

    {
        QProcess zappit;
        zappit.setProcessEnvironment(environment);
        zappit.setProcessChannelMode(QProcess::ForwardedChannels);
        zappit.start(inPrefix(QStringLiteral("bin/zappit")), {});
        ASSERT_TRUE(zappit.waitForStarted(10000));
        const auto killOnExit = qScopeGuard([&zappit] {
            zappit.kill();
            zappit.waitForFinished(5000);
        });

        // The window of the class the desktop entry names: the device selection, once its search is done.
        const QString windowClass =
            entryValue(inPrefix("share/applications/zappit.desktop"), "StartupWMClass");
        ASSERT_EQ(windowClass, QStringLiteral("Zappit"));
        QString window;
        waitFor(
            [&] {
                window = windowOfClass(windowClass, QStringLiteral("Device Setup"), environment);
                // Nothing here runs the event loop, so the program's end is looked for.
                return !window.isEmpty() || zappit.waitForFinished(0);
            },
            30000);
        ASSERT_FALSE(window.isEmpty()) << "no device selection window appeared";
        // As a user would: the focus goes to the list as the window becomes active; the first device
        // (ours is the only one here), then OK.
        const ToolResult typed =
            runTool(QStringLiteral("xdotool"),
                    {"windowfocus", window, "sleep", "0.3", "key", "--delay", "150", "Down", "Return"},
                    environment, 10000);
        ASSERT_EQ(typed.exitCode, 0) << typed.err.toStdString();

        const QString base = QUrl(tv.baseUrl()).path();
        EXPECT_EQ(tv.waitForRequests(base + QStringLiteral("/register"), 1, std::chrono::seconds(20)).size(),
                  1u)
            << "the chosen device saw no registration";
        ASSERT_TRUE(waitFor(
            [&] { return !windowOfClass(windowClass, QStringLiteral("Zappit"), environment).isEmpty(); },
            20000))
            << "the remote's window did not appear";

        ASSERT_EQ(::kill(pid_t(zappit.processId()), SIGTERM), 0);
        ASSERT_TRUE(zappit.waitForFinished(15000)) << "the program did not end when asked to";
        EXPECT_EQ(zappit.exitCode(), 0);
    }

    const QByteArray settings = fileContents(configDir + QStringLiteral("/zappit.ini"));
    EXPECT_TRUE(settings.contains(("Udn=" + tv.udn() + "\r\n").toUtf8())) << settings.toStdString();
    EXPECT_TRUE(settings.contains("Firstrun=0\r\n")) << settings.toStdString();
    EXPECT_EQ(modeOf(configDir), mode_t(0700));
    EXPECT_FALSE(QFileInfo::exists(inPrefix(QStringLiteral("bin/zappit.ini"))));

    // The remembered device serves the copy the bus starts for a client, with no -REGSERVER before.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const ToolResult pressed =
        runTool(inPrefix(QStringLiteral("bin/zappitctl")), {"press", "VolumeUp"}, environment);
    EXPECT_EQ(pressed.exitCode, 0) << pressed.err.toStdString();
    // The first code of the run goes after an empty one, which wakes a TV that would drop it.
    const std::vector<sim::LoggedRequest> sent =
        tv.waitForRequests(QUrl(tv.controlUrl()).path(), 2, std::chrono::seconds(10));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].body.contains("<IRCCCode></IRCCCode>"));
    EXPECT_TRUE(sent[1].body.contains("<IRCCCode>" + kVolumeUp.toUtf8() + "</IRCCCode>"));

    // zappitctl released its object, so the copy the bus started ends by itself.
    QDBusConnection client = QDBusConnection::connectToBus(bus.address(), QStringLiteral("install-test"));
    EXPECT_TRUE(waitFor(
        [&] { return !client.interface()->isServiceRegistered(QStringLiteral("Zappit.SonyZappit")).value(); },
        15000));
    QDBusConnection::disconnectFromBus(QStringLiteral("install-test"));
}

} // namespace
} // namespace zappit::test
