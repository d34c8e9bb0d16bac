// zappit-devicesim: a simulated Sony device. Prints "PORT <n>" first, then runs until SIGTERM, SIGINT
// or --max-seconds; it says goodbye over SSDP when it stops.
#include "command_line.h"
#include "device_simulator.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <exception>

#include <signal.h>

namespace {

int waitForStop(int maxSeconds) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    timespec limit{maxSeconds, 0};
    const int signal = sigtimedwait(&signals, nullptr, maxSeconds > 0 ? &limit : nullptr);
    return signal > 0 ? signal : 0;
}

} // namespace

int main(int argc, char** argv) {
    // Block the stop signals before any thread exists, so only waitForStop receives them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    QCoreApplication app(argc, argv);
    try {
        const auto line = zappit::sim::CommandLine::parse(app.arguments());
        if (line.help) {
            std::fputs(qPrintable(line.helpText), stdout);
            return 0;
        }
        zappit::sim::DeviceSimulator device(line.options);
        device.start();
        std::printf("PORT %u\n", unsigned(device.port()));
        std::fflush(stdout);
        std::fprintf(stderr, "zappit-devicesim: %s \"%s\" %s at %s\n", qPrintable(device.udn()),
                     qPrintable(device.friendlyName()), "described", qPrintable(device.descriptionUrl()));
        if (line.options.off)
            std::fprintf(stderr, "zappit-devicesim: off; wakes on UDP port %u for %s\n",
                         unsigned(device.wolPort()), qPrintable(device.macAddress()));
        waitForStop(line.maxSeconds);
        device.stop();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zappit-devicesim: %s\n", e.what());
        return 2;
    }
}
