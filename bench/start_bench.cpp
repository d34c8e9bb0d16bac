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

// One kind of start: which device, and whether the settings hold the description's address.
struct Variant {
    const SimulatedDevice* device;
    int searchDelayMs;
    bool withLocation;
    QByteArray settings;
    std::vector<double> times;
    int failed = 0;
};

Variant variant(const SimulatedDevice& device, int searchDelayMs, bool withLocation) {
    QString settings =
        QStringLiteral("[Settings]\r\nUdn=%1\r\nDevurl=%2\r\nFirstrun=0\r\nMAC=00-1a-2b-3c-4d-5e\r\n")
            .arg(device.udn(), device.baseUrl());
    if (withLocation)
        settings += QStringLiteral("Location=%1\r\n").arg(device.descriptionUrl());
    return Variant{&device, searchDelayMs, withLocation, settings.toUtf8(), {}, 0};
}

SimulatedDevice deviceAnsweringAfter(int searchDelayMs) {
    zappit::sim::SimulatorOptions options;
    options.searchReplyDelayMs = searchDelayMs;
    return SimulatedDevice(options);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!SimulatedDevice::insidePrivateNetwork()) {
        std::fprintf(stderr, "Run inside a private network namespace: scripts/netns-run %s\n", argv[0]);
        return 2;
    }
    const SimulatedDevice late = deviceAnsweringAfter(300);
    const SimulatedDevice prompt = deviceAnsweringAfter(0);
    QTemporaryDir home;
    QTemporaryDir data;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZAPPIT_HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    environment.insert(QStringLiteral("ZAPPIT_UPNP_INTERFACE"), QStringLiteral("lo"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    std::vector<Variant> variants{variant(late, 300, true), variant(prompt, 0, true),
                                  variant(late, 300, false), variant(prompt, 0, false)};
    // Round by round, each kind once, so that the other load of a shared machine, which comes and goes,
    // weighs on every kind alike. The first round only fills the page cache.
    for (int round = -1; round < kRuns; ++round) {
        for (Variant& start : variants) {
            const double ms = startOnce(*start.device, start.settings, environment, home.path());
            if (round < 0)
                continue;
            if (ms < 0)
                ++start.failed;
            else
                start.times.push_back(ms);
        }
    }
    std::vector<double> medians;
    for (const Variant& start : variants) {
        medians.push_back(median(start.times));
        std::printf("search answered after %3d ms, %-18s exec to registered median %7.1f ms (%zu runs, %d "
                    "failed)\n",
                    start.searchDelayMs, start.withLocation ? "address remembered" : "UDN only",
                    medians.back(), start.times.size(), start.failed);
    }
    if (medians[0] > 0 && medians[1] > 0)
        std::printf(
            "late search / prompt search, address remembered: ratio %.2f (goal: late at most 80 ms)\n",
            medians[0] / medians[1]);
    if (medians[1] > 0 && medians[3] > 0)
        std::printf("prompt search, address remembered / UDN only: ratio %.2f (goal: at most 1)\n",
                    medians[1] / medians[3]);
    return 0;
}
