// The longest time the window's thread spends away from its event loop, against a simulated TV that
// takes 2 s for every HTTP answer: during a start with the device remembered (from the start-up
// sequence to the end of the connection) and during a key press (from the key to the device's
// answer). A 2 ms heartbeat timer runs throughout; a gap between two of its beats is time the event
// loop did not run. Run inside scripts/netns-run with ZAPPIT_UPNP_INTERFACE=lo (see README.md).
#include "ui/app/remote_window.h"
#include "core/device/system_device_platform.h"
#include "support/form_wait.h"
#include "support/sim_device.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>

namespace {

using zappit::RemoteWindow;
using zappit::test::SimulatedDevice;

constexpr int kAnswerDelayMs = 2000;
constexpr int kGoalMs = 50;

// Beats every 2 ms and keeps the longest gap between two beats since the last reset.
class Heartbeat {
public:
    Heartbeat() {
        clock_.start();
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            maxGapNs_ = std::max(maxGapNs_, now - last_);
            last_ = now;
        });
        timer_.start();
        reset();
    }
    void reset() {
        last_ = clock_.nsecsElapsed();
        maxGapNs_ = 0;
    }
    // The gap still open counts too: a loop that is away right now.
    double maxGapMs() const { return double(std::max(maxGapNs_, clock_.nsecsElapsed() - last_)) / 1e6; }

private:
    QElapsedTimer clock_;
    QTimer timer_;
    qint64 last_ = 0;
    qint64 maxGapNs_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (!SimulatedDevice::insidePrivateNetwork()) {
        std::fprintf(stderr, "Run inside a private network namespace: scripts/netns-run %s\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZAPPIT_UPNP_INTERFACE", "lo");
    QApplication app(argc, argv);

    zappit::sim::SimulatorOptions options;
    options.kind = zappit::sim::DeviceKind::Tv;
    options.delayMs = kAnswerDelayMs;
    SimulatedDevice tv(options);
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("zappit.ini"));
    QFile file(settings);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QStringLiteral("[Settings]\r\nFirstrun=0\r\nUdn=%1\r\nDevurl=%2\r\nMAC=00-1a-2b-3c-4d-5e\r\n")
                   .arg(tv.udn(), tv.baseUrl())
                   .toUtf8());
    file.close();

    zappit::SystemDevicePlatform platform;
    RemoteWindow form(platform, zappit::StartMode());
    form.setSettingsPath(settings);
    QStringList warnings;
    form.setWarningSink([&warnings](const QString& text) { warnings.append(text); });

    Heartbeat heartbeat;
    QElapsedTimer clock;
    clock.start();
    qint64 shownMs = -1;
    QTimer::singleShot(0, [&] {
        heartbeat.reset();
        clock.restart();
        form.start();
        form.show();
    });
    if (!QTest::qWaitFor([&] { return form.isVisible(); }, 1000))
        std::printf("the window did not show within 1 s\n");
    if (QTest::qWaitForWindowExposed(&form, 5000))
        shownMs = clock.elapsed();
    const bool connected = zappit::test::waitForConnection(form, 30000);
    const qint64 connectedMs = clock.elapsed();
    const double startGap = heartbeat.maxGapMs();
    std::printf(
        "start: window shown after %lld ms, connection over after %lld ms (%s), longest stall %.1f ms\n",
        static_cast<long long>(shownMs), static_cast<long long>(connectedMs),
        connected && form.session().hasIrccService() ? "registered" : "not connected", startGap);
    if (!warnings.isEmpty())
        std::printf("warnings: %s\n", qPrintable(warnings.join(QStringLiteral(" | "))));

    tv.clearRequests();
    heartbeat.reset();
    clock.restart();
    const QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    form.handleKeyDown(home);
    const qint64 answeredAt = zappit::test::waitUntilIdle(form, 30000) ? clock.elapsed() : -1;
    const double pressGap = heartbeat.maxGapMs();
    std::printf("press: %zu requests to the device, answered after %lld ms, longest stall %.1f ms\n",
                tv.requestsTo(QUrl(tv.controlUrl()).path()).size(), static_cast<long long>(answeredAt),
                pressGap);
    const bool met = startGap <= kGoalMs && pressGap <= kGoalMs;
    std::printf("goal: at most %d ms away from the event loop: %s\n", kGoalMs, met ? "met" : "missed");
    form.close();
    return met ? 0 : 1;
}
