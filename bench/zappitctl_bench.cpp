// A scripted press from exec to the code at the device: `zappitctl press VolumeUp` against a running
// remote (zappit -AUTOMATION on a private bus, its device simulated on loopback), next to curl POSTing
// the same envelope to the same device on a fresh connection. Medians of 20 runs each; prints the
// ratio. Run inside scripts/netns-run (see README.md).
#include "core/automation/private_bus.h"
#include "core/platform/upnp/soap_action.h"
#include "support/sim_device.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using zappit::test::SimulatedDevice;

// The code is sent as the IRCCCode argument of the envelope and passed unchanged to `zappitctl
// send`, so both commands and curl deliver the same code.
const QString kVolumeUp = QStringLiteral("AAAAAQAAAAEAAAASAw==");
constexpr int kRuns = 20;

// Milliseconds from the start of the process to the code's arrival at the device; negative when it
// did not arrive within 5 s. The process is then waited for, outside the figure.
double timeToDevice(const SimulatedDevice& device, const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& environment) {
    const QString path = device.controlUrl().mid(device.origin().size());
    // The device's log keeps requests from earlier runs, so only a count above this baseline means
    // this run's request arrived.
    const size_t before = device.requestsTo(path).size();
    QProcess process;
    process.setProcessEnvironment(environment);
    // Discards the child's output so it neither mixes with the bench's printed table nor gathers
    // in the process object.
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    double arrived = -1;
    // Polls every 100 µs; elapsed() bounds the wait in whole milliseconds, while nsecsElapsed()
    // gives the figure its fraction.
    while (clock.elapsed() < 5000) {
        if (device.requestsTo(path).size() > before) {
            arrived = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
        QThread::usleep(100);
    }
    // The wait comes after the figure is taken, so process exit time is never counted; the return
    // value ignores whether the process finished.
    process.waitForFinished(10000);
    return arrived;
}

// With an even count the two middle values are averaged (4 values: indexes 1 and 2); with an odd
// count both indexes are the same. An empty list gives -1, which the ratio checks reject.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : (values[(values.size() - 1) / 2] + values[values.size() / 2]) / 2;
}

// Failed runs are counted apart and left out of the median, so a run of 20 may rest on fewer
// values.
double medianOf(const char* what, const std::function<double()>& run) {
    std::vector<double> times;
    int failed = 0;
    for (int i = 0; i < kRuns; ++i) {
        const double ms = run();
        if (ms < 0)
            ++failed;
        else
            times.push_back(ms);
    }
    const double result = median(times);
    std::printf("%-40s median %6.2f ms over %zu runs, %d failed\n", what, result, times.size(), failed);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!SimulatedDevice::insidePrivateNetwork()) {
        std::fprintf(stderr, "Run inside a private network namespace: scripts/netns-run %s\n", argv[0]);
        return 2;
    }
    const QString zappit = QStringLiteral(ZAPPIT_BINARY_DIR "/zappit");
    const QString zappitctl = QStringLiteral(ZAPPIT_BINARY_DIR "/zappitctl");
    // Empty when curl is not on the path; every curl step below checks this.
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));

    SimulatedDevice device;
    QTemporaryDir home;
    QTemporaryDir data;
    QFile settings(home.filePath(QStringLiteral("zappit.ini")));
    if (!settings.open(QIODevice::WriteOnly))
        return 1;
    // The settings hold only the UDN, so the remote must find the device itself.
    settings.write(QStringLiteral("[Settings]\r\nFirstrun=0\r\nUdn=%1\r\n").arg(device.udn()).toUtf8());
    settings.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZAPPIT_HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    environment.insert(QStringLiteral("ZAPPIT_UPNP_INTERFACE"), QStringLiteral("lo"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The bus's service directory lies under the temporary data directory, and the bus address is
    // put into the environment every child process inherits.
    zappit::test::PrivateBus bus(data.filePath(QStringLiteral("dbus-1/services")), environment);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());

    QProcess registration;
    registration.setProcessEnvironment(environment);
    registration.start(zappit, {QStringLiteral("-REGSERVER")});
    // A timeout or a nonzero exit stops the bench before any presses are tried.
    if (!registration.waitForFinished(10000) || registration.exitCode() != 0) {
        std::fprintf(stderr, "zappit -REGSERVER failed\n");
        return 1;
    }
    // An object of the bench's own keeps the bus-started remote running between the presses.
    QDBusConnection client = QDBusConnection::connectToBus(bus.address(), QStringLiteral("bench"));
    QDBusMessage create = QDBusMessage::createMethodCall(
        QStringLiteral("Zappit.SonyZappit"), QStringLiteral("/Zappit/SonyZappit"),
        QStringLiteral("Zappit.SonyZappit"), QStringLiteral("CreateInstance"));
    // The long timeout leaves room for the bus to start the remote before it replies.
    const QDBusMessage created = client.call(create, QDBus::Block, 40000);
    if (created.type() != QDBusMessage::ReplyMessage) {
        std::fprintf(stderr, "the remote did not start: %s\n", qPrintable(created.errorMessage()));
        return 1;
    }
    // The instance's object path is kept for the Release call at the end.
    const QString objectPath = created.arguments().value(0).value<QDBusObjectPath>().path();

    QTemporaryDir scratch;
    const QString envelopeFile = scratch.filePath(QStringLiteral("envelope.xml"));
    QFile envelope(envelopeFile);
    if (!envelope.open(QIODevice::WriteOnly))
        return 1;
    // Built by the program's own envelope function, so curl posts exactly the body the remote
    // sends.
    envelope.write(zappit::SoapActionClient::envelope(QStringLiteral("urn:schemas-sony-com:service:IRCC:1"),
                                                      QStringLiteral("X_SendIRCC"),
                                                      {{QStringLiteral("IRCCCode"), kVolumeUp}}));
    envelope.close();

    // One of each first, outside the figures: the files are in the page cache after it.
    timeToDevice(device, zappitctl, {QStringLiteral("press"), QStringLiteral("VolumeUp")}, environment);
    // Silent, with the answer discarded; --data-binary with '@' posts the file's bytes unchanged,
    // under the same SOAPACTION header.
    const QStringList curlArguments{
        QStringLiteral("-s"),
        QStringLiteral("-o"),
        QStringLiteral("/dev/null"),
        QStringLiteral("-H"),
        QStringLiteral("Content-Type: text/xml; charset=\"utf-8\""),
        QStringLiteral("-H"),
        QStringLiteral("SOAPACTION: \"urn:schemas-sony-com:service:IRCC:1#X_SendIRCC\""),
        QStringLiteral("--data-binary"),
        QLatin1Char('@') + envelopeFile,
        device.controlUrl()};
    if (!curl.isEmpty())
        timeToDevice(device, curl, curlArguments, environment);

    // Only this median enters the ratio; the `send` median is printed for comparison only.
    const double press = medianOf("zappitctl press VolumeUp", [&] {
        return timeToDevice(device, zappitctl, {QStringLiteral("press"), QStringLiteral("VolumeUp")},
                            environment);
    });
    medianOf("zappitctl send CODE", [&] {
        return timeToDevice(device, zappitctl, {QStringLiteral("send"), kVolumeUp}, environment);
    });
    if (curl.isEmpty()) {
        std::printf("curl is not installed: no comparison\n");
    } else {
        const double bare = medianOf("curl POST, fresh connection",
                                     [&] { return timeToDevice(device, curl, curlArguments, environment); });
        // A -1 median from all-failed runs is excluded here, so no ratio is printed then.
        if (bare > 0 && press > 0)
            std::printf("zappitctl press / curl POST: ratio %.2f (goal <= 1.2)\n", press / bare);
    }

    QDBusMessage release =
        QDBusMessage::createMethodCall(QStringLiteral("Zappit.SonyZappit"), objectPath,
                                       QStringLiteral("Zappit.ISonyZappit"), QStringLiteral("Release"));
    // Releases the instance that kept the remote running, then drops the bench's named connection.
    client.call(release, QDBus::Block, 10000);
    QDBusConnection::disconnectFromBus(QStringLiteral("bench"));
    return 0;
}
