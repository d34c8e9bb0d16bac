// How closely a held button's repeats keep to their 150 ms, and what holding and idling cost in
// processor time. The main window runs on the offscreen platform with an instant sender and the left
// button reported down, and is pressed through the window system like a real click.
#include "core/timer/repeat_timer.h"
#include "ui/app/remote_window.h"
#include "core/device/system_device_platform.h"
#include "ui/app/remote_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

using namespace zappit;

constexpr int kHoldMs = 3000;
constexpr int kIdleMs = 3000;
constexpr qint64 kVolumeUp = 2;

double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The event loop as the program runs it; QTest::qWait would add its own polling to the figures.
void runEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Remote {
    Remote() : form(platform, StartMode()) {
        form.setSettingsPath(QStringLiteral("/dev/null"));
        form.setIrccSender([this](const QString&) { sendsNs.push_back(clock.nsecsElapsed()); });
        form.setLiveLeftButton([] { return true; });
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qFatal("the window did not come up");
        form.repeatTimer->activationHook(true);
        button = zappit::testing::buttonPoints(form).value(kVolumeUp);
        clock.start();
    }

    SystemDevicePlatform platform;
    RemoteWindow form;
    QPoint button;
    QElapsedTimer clock;
    std::vector<qint64> sendsNs;
};

void HeldButton(benchmark::State& state) {
    Remote remote;
    std::vector<double> errorsMs;
    double cpuMs = 0;
    for (auto _ : state) {
        remote.sendsNs.clear();
        const double cpuBefore = processCpuMs();
        QTest::mousePress(remote.form.windowHandle(), Qt::LeftButton, {}, remote.button);
        runEventLoopFor(kHoldMs);
        QTest::mouseRelease(remote.form.windowHandle(), Qt::LeftButton, {}, remote.button);
        cpuMs += processCpuMs() - cpuBefore;
        // The first repeat is due 350 ms after the press's send, every later one 150 ms after the
        // one before.
        const auto& at = remote.sendsNs;
        for (size_t i = 1; i < at.size(); ++i) {
            const double dueMs = double(at[i - 1]) / 1e6 + (i == 1 ? 350.0 : 150.0);
            errorsMs.push_back(double(at[i]) / 1e6 - dueMs);
        }
        runEventLoopFor(300);
    }
    std::sort(errorsMs.begin(), errorsMs.end());
    state.counters["repeats"] = double(errorsMs.size());
    state.counters["tick_error_median_ms"] = errorsMs.empty() ? -1 : errorsMs[errorsMs.size() / 2];
    state.counters["tick_error_worst_ms"] = errorsMs.empty() ? -1 : errorsMs.back();
    state.counters["cpu_ms_per_s_held"] = cpuMs / (double(state.iterations()) * kHoldMs / 1e3);
}
BENCHMARK(HeldButton)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void IdleWindow(benchmark::State& state) {
    Remote remote;
    double cpuMs = 0;
    for (auto _ : state) {
        const double cpuBefore = processCpuMs();
        runEventLoopFor(kIdleMs);
        cpuMs += processCpuMs() - cpuBefore;
    }
    state.counters["cpu_ms_per_s_idle"] = cpuMs / (double(state.iterations()) * kIdleMs / 1e3);
}
BENCHMARK(IdleWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
