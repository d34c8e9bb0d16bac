/*
 * Runs the built zappit program and its zappitctl client end to end over D-Bus against simulated
 * devices. Each AutomationEndToEnd test gets fresh home and data folders, a simulated device whose
 * UDN is written into the settings file, and a private bus that starts services from the data
 * folder. Every child process gets an environment that points it at these. Tests register the
 * service with -REGSERVER, then reach the program either through the bus (CreateInstance, then
 * calls on the returned object path) or through zappitctl, and check what the device logged.
 * TearDown ends every copy still running before it drops the client connection and the bus. The
 * two Zappitctl tests run without the fixture or any bus.
 */
#include "core/automation/private_bus.h"
#include "core/commands/command_slots.h"
#include "support/child_tools.h"
#include "support/file_contents.h"
#include "support/sim_device.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>

namespace zappit {
namespace {

using test::processGone;
using test::runTool;
using test::ToolResult;
using test::waitFor;

// This is the bus name of the default remote. A named remote owns this name followed by a dot and
// its own name, as ownerOf builds it in the two-remotes test.
const QString service = QStringLiteral("Zappit.SonyZappit");
// CreateInstance is called on this object. Its interface name is the service name itself, as
// createInstance passes it.
const QString factoryPath = QStringLiteral("/Zappit/SonyZappit");
const QString objectInterface = QStringLiteral("Zappit.ISonyZappit");
// ZAPPIT_BINARY_DIR comes from the build, so the tests run the binaries just built, not whatever
// copy is found on PATH.
const QString zappit = QStringLiteral(ZAPPIT_BINARY_DIR "/zappit");
const QString zappitctl = QStringLiteral(ZAPPIT_BINARY_DIR "/zappitctl");
// This is the code the program's own command table holds for VolumeUp. GetIRCC for "VolumeUp" is
// expected to return exactly this string, and the send tests send it.
const QString volumeUp = CommandSlots().workingCode(CommandSlot::VolumeUp);

// The program against a simulated device, on a bus of the test's own that starts services from the
// test's data folder: as a user or the bus would start it.
class AutomationEndToEnd : public ::testing::Test {
protected:
    // The device is created before the settings file because its UDN goes into the file.
    // Firstrun=0 together with Udn lets the program connect to this device at start without
    // asking.
    void SetUp() override {
        device = std::make_unique<test::SimulatedDevice>();
        QFile settings(home.filePath("zappit.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("[Settings]\r\nFirstrun=0\r\nUdn=%1\r\n").arg(device->udn()).toUtf8());
        settings.close();

        // Tests may insert more variables later, as the unregistering test does with
        // XDG_DATA_HOME. Every later runTool and startUserCopy picks up the change.
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZAPPIT_HOME", home.path());
        // With XDG_DATA_HOME set to data, -REGSERVER writes its files under data/dbus-1, which is
        // the folder the private bus starts services from.
        environment.insert("XDG_DATA_HOME", data.path());
        // This keeps the program's device search on the loopback interface, where the simulated
        // devices are served.
        environment.insert("ZAPPIT_UPNP_INTERFACE", "lo");
        // The offscreen platform lets the program open its window with no display present.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // The bus is given the environment before DBUS_SESSION_BUS_ADDRESS is added. Only then is
        // the bus's own address inserted, so children, gdbus and zappitctl talk to this bus and
        // not to the user's session bus.
        bus = std::make_unique<test::PrivateBus>(data.filePath("dbus-1/services"), environment);
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus->address());
        // The connection is named "e2e", and TearDown disconnects it by that same name.
        client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(bus->address(), "e2e"));
        ASSERT_TRUE(client->isConnected());
    }

    // The order matters. Copies are ended first, then the client connection is dropped, and the
    // bus is destroyed last, after nothing uses it any more.
    void TearDown() override {
        // Copies started by the bus are not QProcess children, so they are ended by pid. Only a
        // pid that is still running is signalled.
        for (qint64 pid : startedByTheBus)
            if (!processGone(pid))
                ::kill(pid_t(pid), SIGKILL);
        for (auto& process : userCopies) {
            process->kill();
            process->waitForFinished(5000);
        }
        client.reset();
        QDBusConnection::disconnectFromBus("e2e");
        bus.reset();
    }

    // Each call blocks for up to 40 seconds. That is enough for the bus to start a copy and for
    // the copy to connect to the device before it answers.
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        return client->call(message, QDBus::Block, 40000);
    }
    QString createInstance() {
        // If nobody owns the name, this call makes the bus start the program from the registered
        // service file. On an error reply the arguments are empty, so value(0) yields an empty
        // path, and callers assert that the path is not empty.
        const QDBusMessage reply = call(factoryPath, service, "CreateInstance");
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return reply.arguments().value(0).value<QDBusObjectPath>().path();
    }
    // This is the pid of the name's current owner. It is how a test finds a copy the bus started,
    // since the test never held a process handle for it.
    qint64 namePid() { return qint64(client->interface()->servicePid(service).value()); }
    bool nameOwned() { return client->interface()->isServiceRegistered(service).value(); }
    ToolResult zappitWith(const QString& option) { return runTool(zappit, {option}, environment); }
    // The returned reference stays valid as more copies are added, because the vector moves only
    // the unique_ptrs and not the QProcess objects.
    QProcess& startUserCopy(const QStringList& arguments = {}) {
        userCopies.push_back(std::make_unique<QProcess>());
        QProcess& process = *userCopies.back();
        process.setProcessEnvironment(environment);
        process.start(zappit, arguments);
        EXPECT_TRUE(process.waitForStarted(10000));
        return process;
    }
    // This counts every request to the control path, including the empty code that comes before a
    // run's first one. requestsTo takes the path without the origin, hence the mid().
    size_t sentCodes() const {
        return device->requestsTo(device->controlUrl().mid(device->origin().size())).size();
    }

    QTemporaryDir home;
    QTemporaryDir data;
    std::unique_ptr<test::SimulatedDevice> device;
    QProcessEnvironment environment;
    std::unique_ptr<test::PrivateBus> bus;
    std::unique_ptr<QDBusConnection> client;
    QList<qint64> startedByTheBus;
    std::vector<std::unique_ptr<QProcess>> userCopies;
};

TEST_F(AutomationEndToEnd, TheBusStartsAHiddenCopyThatServesAndEndsWithItsLastObject) {
    // -REGSERVER writes a service file whose Exec line adds -AUTOMATION. That file is what lets
    // the bus start a hidden copy later.
    const ToolResult registered = zappitWith("-REGSERVER");
    ASSERT_EQ(registered.exitCode, 0) << registered.err.toStdString();
    QFile serviceFile(data.filePath("dbus-1/services/Zappit.SonyZappit.service"));
    ASSERT_TRUE(serviceFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(serviceFile.readAll().contains(("Exec=" + zappit + " -AUTOMATION\n").toUtf8()));

    const QString path = createInstance();
    ASSERT_FALSE(path.isEmpty());
    // The pid is recorded right away, so that TearDown still ends the copy if a later assertion
    // fails.
    const qint64 pid = namePid();
    startedByTheBus.append(pid);
    // The command line in /proc shows the copy was started with -AUTOMATION, that is, by the bus
    // from the service file and not by hand.
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
    ASSERT_TRUE(commandLine.open(QIODevice::ReadOnly));
    EXPECT_TRUE(commandLine.readAll().contains("-AUTOMATION"));

    QDBusMessage reply = call(path, objectInterface, "SendIRCC", {volumeUp});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // A successful send answers with 1.
    EXPECT_EQ(reply.arguments().value(0), QVariant(1));
    // The first code of the run follows the empty one that wakes a TV from its quiet spell.
    EXPECT_EQ(sentCodes(), 2u);

    // The name is matched regardless of case: "vOlUmEuP" returns the same code as "VolumeUp".
    reply = call(path, objectInterface, "GetIRCC", {"vOlUmEuP"});
    EXPECT_EQ(reply.arguments().value(0).toString(), volumeUp);

    // This invalid code is still sent. The device refuses it, and the program turns the device's
    // UPnP error 800 into a named D-Bus error whose message starts with that error.
    reply = call(path, objectInterface, "SendIRCC", {"AAAAbogus=="});
    ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName(), "Zappit.SonyZappit.Error.DeviceRefused");
    EXPECT_TRUE(reply.errorMessage().startsWith("UPnP error 800: ")) << reply.errorMessage().toStdString();

    // Independent clients see and call the same interface.
    const ToolResult introspected = runTool(
        "gdbus", {"introspect", "--address", bus->address(), "--dest", service, "--object-path", path},
        environment);
    EXPECT_TRUE(introspected.out.contains("SendIRCC(in  s IrcCode,")) << introspected.out.toStdString();
    const ToolResult got = runTool("gdbus",
                                   {"call", "--address", bus->address(), "--dest", service, "--object-path",
                                    path, "--method", "Zappit.ISonyZappit.GetIRCC", "VolumeUp"},
                                   environment);
    // gdbus prints the reply as a tuple holding the single string.
    EXPECT_EQ(got.out.trimmed(), "('" + volumeUp + "',)") << got.err.toStdString();
    // busctl comes with systemd, which not every machine has.
    if (!QStandardPaths::findExecutable("busctl").isEmpty()) {
        const ToolResult sent = runTool("busctl",
                                        {"--address=" + bus->address(), "call", service, path,
                                         objectInterface, "SendIRCC", "s", volumeUp},
                                        environment);
        EXPECT_EQ(sent.out.trimmed(), "i 1") << sent.err.toStdString();
    } else {
        // Without busctl, the same send goes through the test's own connection, so the count below
        // is 4 either way. That is 2 from the first send (empty code plus code), 1 from the
        // refused code and 1 from this send.
        call(path, objectInterface, "SendIRCC", {volumeUp});
    }
    EXPECT_EQ(sentCodes(), 4u);

    const ToolResult pressed = runTool(zappitctl, {"press", "VolumeUp"}, environment);
    EXPECT_EQ(pressed.exitCode, 0) << pressed.err.toStdString();
    // The press adds one request, making 5. No empty code comes first, because this copy already
    // sent its run's first code.
    EXPECT_EQ(sentCodes(), 5u);
    const ToolResult refused = runTool(zappitctl, {"send", "AAAAbogus=="}, environment);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.startsWith("zappitctl: the device refused the command: UPnP error 800: "))
        << refused.err.toStdString();
    // 5000 characters exceed the 4096-byte limit. zappitctl reports this as wrong usage (exit 2)
    // without sending anything, so the count stays at 5 plus the refused code, which is 6.
    const ToolResult tooLong = runTool(zappitctl, {"send", QString(5000, 'A')}, environment);
    EXPECT_EQ(tooLong.exitCode, 2);
    EXPECT_TRUE(tooLong.err.contains("longer than 4096 bytes")) << tooLong.err.toStdString();
    // The refused code reached the device; the long one did not.
    EXPECT_EQ(sentCodes(), 6u);
    // zappitctl released its object; ours keeps the copy running.
    EXPECT_FALSE(processGone(pid));

    // Releasing the last object ends a copy the bus started, and its bus name becomes free.
    reply = call(path, objectInterface, "Release");
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(waitFor([&] { return processGone(pid); }, 10000));
    EXPECT_FALSE(nameOwned());
    // It ended without the main window's close, so the settings were not written.
    QFile settings(home.filePath("zappit.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // The file is compared byte for byte with what SetUp wrote.
    EXPECT_EQ(settings.readAll(),
              QStringLiteral("[Settings]\r\nFirstrun=0\r\nUdn=%1\r\n").arg(device->udn()).toUtf8());
}

// zappitctl wake: a copy the bus starts finds the device asleep, wakes it and connects it.
TEST_F(AutomationEndToEnd, WakeBringsTheRememberedDeviceUpAndConnectsIt) {
    // SetUp's device is replaced by one that starts off, which only a wake-on-LAN packet brings
    // up, after a 300 ms delay.
    sim::SimulatorOptions standby;
    standby.kind = sim::DeviceKind::Bd;
    standby.off = true;
    // The bus starts the program with the bus's environment: the packet goes to the usual port.
    standby.wolPort = 9;
    standby.wakeDelayMs = 300;
    device = std::make_unique<test::SimulatedDevice>(standby);
    // Devurl tells the program where the device was, so it can try that address before waking it.
    const QString remembered = QStringLiteral("[Settings]\r\nFirstrun=0\r\nUdn=%1\r\nDevurl=%2\r\n")
                                   .arg(device->udn(), device->origin());
    QFile settings(home.filePath("zappit.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(remembered.toUtf8());
    settings.close();
    ASSERT_EQ(zappitWith("-REGSERVER").exitCode, 0);

    // The MAC was never learned: nothing to send.
    const ToolResult unknown = runTool(zappitctl, {"wake"}, environment);
    // With no Wolmac in the settings, zappitctl fails with exit 1 and the device stays asleep.
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains("MAC address is not known")) << unknown.err.toStdString();
    EXPECT_FALSE(device->simulator().isAwake());

    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // Rewriting the file with Wolmac added gives the bus-started copy a MAC address to send the
    // wake packet to.
    settings.write((remembered + "Wolmac=30-52-cb-cc-16-ee\r\n").toUtf8());
    settings.close();
    const ToolResult woken = runTool(zappitctl, {"wake"}, environment);
    EXPECT_EQ(woken.exitCode, 0) << woken.err.toStdString();
    EXPECT_TRUE(device->simulator().isAwake());
    // The log must show both a wake request answered with 200 and a register action. Together they
    // show the device was woken and then connected.
    const auto log = device->requests();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const sim::LoggedRequest& entry) {
        return entry.isWake() && entry.status == 200;
    }));
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const sim::LoggedRequest& entry) {
        return entry.query.startsWith("action=register&");
    }));

    // Awake and connected at the start of the next copy: done at once.
    const ToolResult again = runTool(zappitctl, {"wake"}, environment);
    // The second wake finds the device already awake and connected, and succeeds.
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
}

// zappitctl power, input and app against a TV of today; the names go out as UTF-8, one a line.
TEST_F(AutomationEndToEnd, PowerInputsAndAppsFromZappitctl) {
    sim::SimulatorOptions tv;
    tv.kind = sim::DeviceKind::Tv2014;
    tv.auth = sim::AuthMode::None;
    // In standby, power status reports "standby" and listing inputs is refused until the screen is
    // on.
    tv.standby = true;
    device = std::make_unique<test::SimulatedDevice>(tv);
    QFile settings(home.filePath("zappit.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QStringLiteral("[Settings]\r\nFirstrun=0\r\nUdn=%1\r\n").arg(device->udn()).toUtf8());
    settings.close();
    ASSERT_EQ(zappitWith("-REGSERVER").exitCode, 0);
    const auto ctl = [this](const QStringList& arguments) {
        return runTool(zappitctl, arguments, environment);
    };

    // The status is printed as the device's power word followed by a newline.
    EXPECT_EQ(ctl({"power", "status"}).out, "standby\n");
    const ToolResult screenOff = ctl({"input"});
    EXPECT_EQ(screenOff.exitCode, 1);
    EXPECT_TRUE(screenOff.err.contains("The screen is off: turn it on first."))
        << screenOff.err.toStdString();

    const ToolResult on = ctl({"power", "on"});
    EXPECT_EQ(on.exitCode, 0) << on.err.toStdString();
    EXPECT_EQ(device->state().power, "active");
    EXPECT_EQ(ctl({"power", "status"}).out, "active\n");

    // Input names are printed one per line as UTF-8, in the device's order.
    EXPECT_EQ(ctl({"input"}).out,
              QString::fromUtf8("HDMI 1\nゲーム\nПриставка\nHDMI 4/ARC\nComponent\nVideo\n"));
    // "приставка" matches the listed "Приставка" regardless of case. That is the third listed
    // input, and the device ends up on port 3.
    EXPECT_EQ(ctl({"input", "приставка"}).exitCode, 0);
    EXPECT_EQ(device->state().input, "extInput:hdmi?port=3");
    // An argument given in the device's own URI form is used as it stands.
    EXPECT_EQ(ctl({"input", "extInput:hdmi?port=2"}).exitCode, 0);
    EXPECT_EQ(device->state().input, "extInput:hdmi?port=2");
    const ToolResult noSuch = ctl({"input", "HDMI 9"});
    EXPECT_EQ(noSuch.exitCode, 1);
    EXPECT_TRUE(noSuch.err.contains("no input named \"HDMI 9\"")) << noSuch.err.toStdString();

    EXPECT_EQ(ctl({"app"}).out, QString::fromUtf8("YouTube\nNetflix\nКинопоиск\nPrime Video\n"));
    // The lower-case name matches the second listed app regardless of case, and the device's state
    // then holds that app's URI.
    EXPECT_EQ(ctl({"app", "netflix"}).exitCode, 0);
    EXPECT_EQ(device->state().app, "com.sony.dtv.com.netflix.ninja.com.netflix.ninja.MainActivity");

    EXPECT_EQ(ctl({"power", "off"}).exitCode, 0);
    EXPECT_EQ(device->state().power, "standby");
    const auto log = device->requests();
    // On, off and status go through the device's power calls. The log must never contain the code
    // that the failure message calls the toggling Power code.
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const sim::LoggedRequest& entry) {
        return entry.body.contains("AAAAAQAAAAEAAAAVAw==");
    })) << "never the toggling Power code";
}

TEST_F(AutomationEndToEnd, AUserStartedCopyServesClientsAndOutlivesThem) {
    QProcess& remote = startUserCopy();
    // The name is taken some time after the process starts, so the test waits until the name's
    // owner is this process.
    ASSERT_TRUE(waitFor([&] { return namePid() == remote.processId(); }, 20000));

    const QString path = createInstance();
    QDBusMessage reply = call(path, objectInterface, "SendIRCC", {volumeUp});
    EXPECT_EQ(reply.arguments().value(0), QVariant(1)) << reply.errorMessage().toStdString();
    // HideForm(1) and then HideForm(0) must both be answered.
    EXPECT_EQ(call(path, objectInterface, "HideForm", {1}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(call(path, objectInterface, "HideForm", {0}).type(), QDBusMessage::ReplyMessage);

    // A second copy runs as a plain remote and leaves the name to the first.
    QProcess& second = startUserCopy();
    // The pause gives the second copy time to try for the name. It must keep running as a plain
    // remote, while the name stays with the first copy.
    QThread::msleep(1500);
    EXPECT_EQ(second.state(), QProcess::Running);
    EXPECT_EQ(namePid(), remote.processId());

    // Unlike a copy the bus started, a copy started by the user keeps running after its last
    // object is released.
    EXPECT_EQ(call(path, objectInterface, "Release").type(), QDBusMessage::ReplyMessage);
    // Serving a new client after the release shows the copy has handled it and stayed.
    const QString again = createInstance();
    EXPECT_FALSE(again.isEmpty());
    EXPECT_EQ(remote.state(), QProcess::Running);
    EXPECT_EQ(namePid(), remote.processId());
    call(again, objectInterface, "Release");
}

TEST_F(AutomationEndToEnd, AQuitSignalEndsTheProgramDespiteLiveObjects) {
    // One case is a logout-style SIGTERM on a plain copy, the other a SIGINT on a copy started
    // with -AUTOMATION.
    const struct {
        const char* name;
        QStringList arguments;
        int signalNumber;
    } cases[] = {
        {"logout", {}, SIGTERM},
        {"Ctrl+C on a copy started for automation", {"-AUTOMATION"}, SIGINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess& remote = startUserCopy(c.arguments);
        ASSERT_TRUE(waitFor([&] { return namePid() == remote.processId(); }, 20000));
        // Answered from the event loop, so the signals are caught by now.
        const QString path = createInstance();
        ASSERT_FALSE(path.isEmpty());

        // The signal is sent only after CreateInstance was answered.
        ASSERT_EQ(::kill(pid_t(remote.processId()), c.signalNumber), 0);
        ASSERT_TRUE(remote.waitForFinished(10000)) << "the program did not end when asked to";
        // A normal exit with code 0 shows that the program handled the signal and ended by itself,
        // instead of being killed by it.
        EXPECT_EQ(remote.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(remote.exitCode(), 0);
        EXPECT_FALSE(nameOwned());
        // The object path from before the signal no longer answers once the copy is gone.
        EXPECT_EQ(call(path, objectInterface, "GetIRCC", {"VolumeUp"}).type(), QDBusMessage::ErrorMessage);
        // The window's close ran: the settings were written in full.
        QFile settings(home.filePath("zappit.ini"));
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        const QByteArray saved = settings.readAll();
        // Devurl, PrevChannel and Wleft appear only when the window's close writes the full
        // settings.
        for (const char* key : {"Devurl=http", "PrevChannel=1\r\n", "Wleft="})
            EXPECT_TRUE(saved.contains(key)) << saved.toStdString();
        // The written file is removed and rewritten as SetUp made it, so the next case starts from
        // the same minimal settings. fresh is closed when it goes out of scope at the end of the
        // pass.
        ASSERT_TRUE(settings.remove());
        QFile fresh(home.filePath("zappit.ini"));
        ASSERT_TRUE(fresh.open(QIODevice::WriteOnly));
        fresh.write(QStringLiteral("[Settings]\r\nFirstrun=0\r\nUdn=%1\r\n").arg(device->udn()).toUtf8());
    }
}

TEST_F(AutomationEndToEnd, UnregisteringRemovesTheFilesAndFailuresEndTheProgram) {
    // "/regserver" and "-UnRegServer" are accepted just like "-REGSERVER", regardless of case and
    // with either / or -.
    ASSERT_EQ(zappitWith("/regserver").exitCode, 0);
    const ToolResult unregistered = zappitWith("-UnRegServer");
    EXPECT_EQ(unregistered.exitCode, 0) << unregistered.err.toStdString();
    // Unregistering leaves both the services and the interfaces folders empty.
    EXPECT_TRUE(QDir(data.filePath("dbus-1/services")).isEmpty());
    EXPECT_TRUE(QDir(data.filePath("dbus-1/interfaces")).isEmpty());

    // Nothing registered and nothing running: the bus has nobody to start.
    const QDBusMessage reply = call(factoryPath, service, "CreateInstance");
    // With no service file and no owner, the bus itself answers ServiceUnknown.
    EXPECT_EQ(reply.errorName(), "org.freedesktop.DBus.Error.ServiceUnknown");
    const ToolResult unreachable = runTool(zappitctl, {"get", "VolumeUp"}, environment);
    // zappitctl uses exit code 3 when it cannot reach the program, which sets this case apart from
    // wrong usage (2) and a device failure (1).
    EXPECT_EQ(unreachable.exitCode, 3);
    EXPECT_TRUE(unreachable.err.startsWith("zappitctl: cannot reach the Zappit remote"))
        << unreachable.err.toStdString();

    // A data folder where none can be made.
    QFile blocker(home.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // XDG_DATA_HOME now names a plain file, so no folder can be made under it and -REGSERVER fails
    // with exit 1.
    environment.insert("XDG_DATA_HOME", blocker.fileName());
    const ToolResult failed = zappitWith("-REGSERVER");
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains("Error creating system registry entry")) << failed.err.toStdString();
}

TEST_F(AutomationEndToEnd, ADeviceWantingAPinIsLeftUnpairedAndZappitctlSaysToPairOnce) {
    sim::SimulatorOptions options;
    options.kind = sim::DeviceKind::Tv2014;
    // This device refuses registration until a PIN is given.
    options.pin = QStringLiteral("0815");
    device = std::make_unique<test::SimulatedDevice>(options);
    QFile settings(home.filePath("zappit.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QStringLiteral("[Settings]\r\nFirstrun=0\r\nUdn=%1\r\n").arg(device->udn()).toUtf8());
    settings.close();
    ASSERT_EQ(zappitWith("-REGSERVER").exitCode, 0);

    const ToolResult sent = runTool(zappitctl, {"send", volumeUp}, environment);
    // The copy the bus started for zappitctl is recorded, so TearDown ends it if it is still
    // running.
    startedByTheBus.append(namePid());
    EXPECT_EQ(sent.exitCode, 1) << sent.err.toStdString();
    EXPECT_TRUE(sent.err.contains("Pair with it in Zappit once")) << sent.err.toStdString();
    const auto registers = device->requestsTo(QStringLiteral("/sony/accessControl"));
    // One try at start and the renewal after the refusal, neither with a PIN: nobody was asked.
    ASSERT_EQ(registers.size(), 2u);
    // Neither request carried an Authorization header, and the device answered both with 401.
    for (const auto& request : registers) {
        EXPECT_EQ(request.header("Authorization"), QString());
        EXPECT_EQ(request.status, 401);
    }
}

// Two named remotes, each with its own device, folder and bus name, running at once.
TEST_F(AutomationEndToEnd, TwoNamedRemotesDriveTheirOwnDevicesAtOnce) {
    // The second device comes on top of the fixture's device. The default remote's settings in
    // home are left as SetUp wrote them.
    test::SimulatedDevice second;
    const struct {
        QString name;
        test::SimulatedDevice* device;
    } remotes[] = {{"Tv", device.get()}, {"Player_2", &second}};
    for (const auto& remote : remotes) {
        // A named remote keeps its settings in home/remotes/<name>/zappit.ini.
        ASSERT_TRUE(QDir(home.path()).mkpath("remotes/" + remote.name));
        QFile settings(home.filePath("remotes/" + remote.name + "/zappit.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(
            QStringLiteral("[Settings]\r\nFirstrun=0\r\nUdn=%1\r\n").arg(remote.device->udn()).toUtf8());
    }
    // The codes each device was sent, leaving out the empty one that goes before a run's first press.
    const auto sendsTo = [](const test::SimulatedDevice& target) {
        // Same path as sentCodes, but only requests whose body has a non-empty code are counted.
        const auto requests = target.requestsTo(target.controlUrl().mid(target.origin().size()));
        return size_t(std::count_if(requests.begin(), requests.end(), [](const auto& request) {
            return !request.body.contains("<IRCCCode></IRCCCode>");
        }));
    };
    const auto ownerOf = [&](const QString& name) {
        return qint64(client->interface()->servicePid("Zappit.SonyZappit." + name).value());
    };

    // The one started by hand and the one the bus starts run side by side.
    QProcess& tv = startUserCopy({"--remote", "Tv"});
    // Tv is started by hand and must own its own name, "Zappit.SonyZappit.Tv".
    ASSERT_TRUE(waitFor([&] { return ownerOf("Tv") == tv.processId(); }, 20000));
    // Only Player_2 is registered. Its service file carries the remote's name both in the file
    // name and in the Exec line.
    const ToolResult registered = runTool(zappit, {"--remote", "Player_2", "-REGSERVER"}, environment);
    ASSERT_EQ(registered.exitCode, 0) << registered.err.toStdString();
    QFile serviceFile(data.filePath("dbus-1/services/Zappit.SonyZappit.Player_2.service"));
    ASSERT_TRUE(serviceFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        serviceFile.readAll().contains(("Exec=" + zappit + " --remote Player_2 -AUTOMATION\n").toUtf8()));
    // The named remote's files, not the default one's.
    EXPECT_FALSE(QFile::exists(data.filePath("dbus-1/services/Zappit.SonyZappit.service")));

    // An object held on the player's remote keeps the copy the bus started running meanwhile.
    QDBusMessage create =
        QDBusMessage::createMethodCall("Zappit.SonyZappit.Player_2", factoryPath, service, "CreateInstance");
    // Holding this object keeps the bus-started Player_2 copy alive until the release at the end.
    const QDBusMessage held = client->call(create, QDBus::Block, 40000);
    ASSERT_EQ(held.type(), QDBusMessage::ReplyMessage) << held.errorMessage().toStdString();
    const qint64 playerPid = ownerOf("Player_2");
    startedByTheBus.append(playerPid);
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(playerPid));
    ASSERT_TRUE(commandLine.open(QIODevice::ReadOnly));
    // /proc separates the arguments with NUL bytes. The length 29 is given explicitly because the
    // literal contains NULs: 8 for "--remote", 1 NUL, 8 for "Player_2", 1 NUL and 11 for
    // "-AUTOMATION".
    EXPECT_TRUE(commandLine.readAll().contains(QByteArray("--remote\0Player_2\0-AUTOMATION", 29)));
    EXPECT_NE(playerPid, tv.processId());
    // Starting Player_2 must not have started the default remote.
    EXPECT_FALSE(nameOwned()) << "the default remote was started";

    const ToolResult tvPress = runTool(zappitctl, {"--remote", "Tv", "press", "VolumeUp"}, environment);
    EXPECT_EQ(tvPress.exitCode, 0) << tvPress.err.toStdString();
    // The Tv press reaches only the fixture's device.
    EXPECT_EQ(sendsTo(*device), 1u);
    EXPECT_EQ(sendsTo(second), 0u);
    const ToolResult playerPress =
        runTool(zappitctl, {"--remote=Player_2", "press", "VolumeUp"}, environment);
    EXPECT_EQ(playerPress.exitCode, 0) << playerPress.err.toStdString();
    EXPECT_EQ(sendsTo(*device), 1u);
    EXPECT_EQ(sendsTo(second), 1u);
    // The default remote is none of them, and nothing can start it.
    EXPECT_EQ(runTool(zappitctl, {"get", "VolumeUp"}, environment).exitCode, 3);
    // The Tv copy still runs after the other remote's activity.
    EXPECT_EQ(tv.state(), QProcess::Running);
    EXPECT_FALSE(processGone(playerPid));

    // Each saves its own settings in its own folder.
    ASSERT_EQ(::kill(pid_t(tv.processId()), SIGTERM), 0);
    // SIGTERM runs the window's close, so the Tv copy writes its settings before it ends.
    ASSERT_TRUE(tv.waitForFinished(10000));
    const QByteArray saved = test::fileContents(home.filePath("remotes/Tv/zappit.ini"));
    // The Tv settings hold its own device's address and nothing of the player's UDN.
    EXPECT_TRUE(saved.contains(("Devurl=" + device->origin()).toUtf8())) << saved.toStdString();
    EXPECT_FALSE(saved.contains(second.udn().toUtf8())) << saved.toStdString();
    // The default remote's file is as the test wrote it.
    EXPECT_EQ(test::fileContents(home.filePath("zappit.ini")),
              QStringLiteral("[Settings]\r\nFirstrun=0\r\nUdn=%1\r\n").arg(device->udn()).toUtf8());

    // The release goes to the Player_2 name at the path CreateInstance returned. That ends the
    // bus-started copy.
    QDBusMessage release = QDBusMessage::createMethodCall(
        "Zappit.SonyZappit.Player_2", held.arguments().value(0).value<QDBusObjectPath>().path(),
        objectInterface, "Release");
    client->call(release, QDBus::Block, 10000);
    EXPECT_TRUE(waitFor([&] { return processGone(playerPid); }, 10000));
}

// A name that starts with a digit is refused by both programs as wrong usage, exit code 2.
TEST_F(AutomationEndToEnd, ARemoteNameThatIsNoneIsRefusedAsWrongUsage) {
    for (const QString& program : {zappit, zappitctl}) {
        const ToolResult refused = runTool(program, {"--remote", "2nd", "press", "VolumeUp"}, environment);
        EXPECT_EQ(refused.exitCode, 2) << program.toStdString();
        EXPECT_TRUE(
            refused.err.contains("\"2nd\" is not a remote's name: A remote's name starts with a letter"))
            << refused.err.toStdString();
    }
    // The refusal comes before any remote folder is made.
    EXPECT_FALSE(QDir(home.filePath("remotes")).exists());
}

// Help and version exit with 0 and wrong usage with 2. The output is checked by prefix on stdout
// and stderr together, so either stream may carry it.
TEST(Zappitctl, WrongUsageIsToldApartFromFailures) {
    const struct {
        QStringList arguments;
        int exitCode;
        const char* output;
    } cases[] = {
        {{"--help"}, 0, "Usage: zappitctl [--remote NAME] COMMAND"},
        {{}, 2, "Usage: zappitctl [--remote NAME] COMMAND"},
        {{"press"}, 2, "Usage: zappitctl [--remote NAME] COMMAND"},
        {{"hide", "now"}, 2, "Usage: zappitctl [--remote NAME] COMMAND"},
        {{"frob", "x"}, 2, "Usage: zappitctl [--remote NAME] COMMAND"},
        {{"--version"}, 0, "zappitctl 1.3.1\n"},
        {{"--remote", "Tv", "--help"}, 0, "Usage: zappitctl [--remote NAME] COMMAND"},
        {{"--remote", "Tv"}, 2, "Usage: zappitctl [--remote NAME] COMMAND"},
        {{"--remote"}, 2, "zappitctl: --remote needs the name of a remote\n"},
        {{"--remote=a-b", "hide"}, 2, "zappitctl: \"a-b\" is not a remote's name"},
        {{"power"}, 2, "Usage: zappitctl [--remote NAME] COMMAND"},
        {{"power", "toggle"}, 2, "Usage: zappitctl [--remote NAME] COMMAND"},
        {{"input", "a", "b"}, 2, "Usage: zappitctl [--remote NAME] COMMAND"},
    };
    for (const auto& c : cases) {
        const ToolResult result = runTool(zappitctl, c.arguments, QProcessEnvironment::systemEnvironment());
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE((result.out + result.err).startsWith(c.output)) << c.arguments.join(' ').toStdString();
    }
}

// The program's translations, found beside it as the program finds them; the bus is never needed.
TEST(Zappitctl, SpeaksTheUsersLanguage) {
    // For each locale, the help text, the usage shown on wrong usage and both --remote errors must
    // come out translated.
    const struct {
        const char* lang;
        const char* usage;
        const char* noName;
        const char* wrongName;
    } cases[] = {
        {"de_DE.UTF-8", "Aufruf: zappitctl [--remote NAME] BEFEHL [ARGUMENT]\n",
         "zappitctl: --remote braucht den Namen einer Fernbedienung\n",
         "zappitctl: „a-b“ ist kein Name einer Fernbedienung: "},
        {"fr_FR.UTF-8", "Usage : zappitctl [--remote NOM] COMMANDE [ARGUMENT]\n",
         "zappitctl: --remote demande le nom d'une télécommande\n",
         "zappitctl: « a-b » n'est pas un nom de télécommande : "},
        {"es_ES.UTF-8", "Uso: zappitctl [--remote NOMBRE] COMANDO [ARGUMENTO]\n",
         "zappitctl: --remote necesita el nombre de un mando\n",
         "zappitctl: «a-b» no es un nombre de mando: "},
        // English is the source, byte for byte.
        {"en_GB.UTF-8", "Usage: zappitctl [--remote NAME] COMMAND [ARGUMENT]\n",
         "zappitctl: --remote needs the name of a remote\n", "zappitctl: \"a-b\" is not a remote's name: "},
    };
    for (const auto& c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LC_ALL, LC_MESSAGES and LANGUAGE would take precedence over LANG, so they are removed
        // and only LANG chooses the language.
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            environment.remove(QString::fromLatin1(variable));
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(c.lang));
        const ToolResult help = runTool(zappitctl, {"--help"}, environment);
        EXPECT_EQ(help.exitCode, 0) << c.lang;
        EXPECT_TRUE(help.out.startsWith(QString::fromUtf8(c.usage)))
            << c.lang << ": " << help.out.toStdString();
        const ToolResult wrong = runTool(zappitctl, {"frob"}, environment);
        EXPECT_EQ(wrong.exitCode, 2) << c.lang;
        // Wrong usage prints the same translated usage, on stderr.
        EXPECT_TRUE(wrong.err.startsWith(QString::fromUtf8(c.usage))) << c.lang;
        const ToolResult noName = runTool(zappitctl, {"--remote"}, environment);
        EXPECT_EQ(noName.err, QString::fromUtf8(c.noName)) << c.lang;
        const ToolResult wrongName = runTool(zappitctl, {"--remote=a-b", "hide"}, environment);
        EXPECT_EQ(wrongName.exitCode, 2) << c.lang;
        // Only the start is compared. The translated rule about remote names follows after the
        // colon.
        EXPECT_TRUE(wrongName.err.startsWith(QString::fromUtf8(c.wrongName))) << wrongName.err.toStdString();
    }
}

} // namespace
} // namespace zappit
