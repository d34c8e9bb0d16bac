// A start with a remembered device, from exec to the second registration request at the device: the
// program as a user starts it (offscreen), its settings naming a simulated TV on loopback. Medians of
// 20 starts for a device answering the search at once or 300 ms late, with and without the
// description's address remembered. Run inside scripts/netns-run (see README.md).
#include "support/sim_device.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using zappit::test::SimulatedDevice;

constexpr int kRuns = 20;

int registrations(const SimulatedDevice& device) {
    const auto requests = device.requests();
    return int(std::count_if(requests.begin(), requests.end(), [](const zappit::sim::LoggedRequest& request) {
        return request.path.endsWith(QLatin1String("/register")) ||
               request.query.startsWith(QLatin1String("action=register"));
    }));
}

// Milliseconds from exec to the second registration; negative when it did not come within 5 s.
double startOnce(const SimulatedDevice& device, const QByteArray& settings,
                 const QProcessEnvironment& environment, const QString& home) {
    QFile file(home + QStringLiteral("/zappit.ini"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    file.write(settings);
    file.close();
    const int before = registrations(device);
    QProcess program;
    program.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(ZAPPIT_BINARY_DIR "/zappit"), {});
    double arrived = -1;
    while (clock.elapsed() < 5000) {
        if (registrations(device) >= before + 2) {
            arrived = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
        QThread::usleep(200);
    }
    program.terminate();
    if (!program.waitForFinished(5000)) {
        program.kill();
        program.waitForFinished(5000);
    }
    return arrived;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : (values[(values.size() - 1) / 2] + values[values.size() / 2]) / 2;
}

double measure(int searchDelayMs, bool withLocation) {
    zappit::sim::SimulatorOptions options;
    options.searchReplyDelayMs = searchDelayMs;
    SimulatedDevice tv(options);
    QTemporaryDir home;
    QTemporaryDir data;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZAPPIT_HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    environment.insert(QStringLiteral("ZAPPIT_UPNP_INTERFACE"), QStringLiteral("lo"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QString settings =
        QStringLiteral("[Settings]\r\nUdn=%1\r\nDevurl=%2\r\nFirstrun=0\r\nMAC=00-1a-2b-3c-4d-5e\r\n")
            .arg(tv.udn(), tv.baseUrl());
    if (withLocation)
        settings += QStringLiteral("Location=%1\r\n").arg(tv.descriptionUrl());
    startOnce(tv, settings.toUtf8(), environment, home.path()); // outside the figure: page cache
    std::vector<double> times;
    int failed = 0;
    for (int i = 0; i < kRuns; ++i) {
        const double ms = startOnce(tv, settings.toUtf8(), environment, home.path());
        if (ms < 0)
            ++failed;
        else
            times.push_back(ms);
    }
    const double result = median(times);
    std::printf(
        "search answered after %3d ms, %-18s exec to registered median %7.1f ms (%zu runs, %d failed)\n",
        searchDelayMs, withLocation ? "address remembered" : "UDN only", result, times.size(), failed);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!SimulatedDevice::insidePrivateNetwork()) {
        std::fprintf(stderr, "Run inside a private network namespace: scripts/netns-run %s\n", argv[0]);
        return 2;
    }
    const double late = measure(300, true);
    const double prompt = measure(0, true);
    measure(300, false);
    measure(0, false);
    if (late > 0 && prompt > 0)
        std::printf(
            "late search / prompt search, address remembered: ratio %.2f (goal: late at most 80 ms)\n",
            late / prompt);
    return 0;
}
