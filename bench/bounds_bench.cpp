// Memory and time against a hostile device and a huge settings file, each measured in a process of its
// own so that one peak does not hide another: a lookup whose device serves a 1.5 GB description (its
// length announced, in chunks, or until the connection closes), and the load and save of a
// zappit.ini holding a million keys of another program. Prints its figures; the description part
// sends SSDP, so it runs inside scripts/netns-run with ZAPPIT_UPNP_INTERFACE=lo (see README.md).
#include "core/app/settings.h"
#include "core/platform/upnp/upnp.h"
#include "support/faulty_http_server.h"
#include "support/sim_device.h"

#include "core/platform/upnp/fake_ssdp_responder.h"
#include "core/platform/upnp/upnp_test_device.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <chrono>
#include <cstdio>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using zappit::test::FaultyHttpServer;

// Peak resident memory of this process so far, in MB (VmHWM).
double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return -1;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void lookUpHugeDescription(const char* name, FaultyHttpServer::Fault fault) {
    constexpr qint64 kHuge = 1536LL * 1024 * 1024;
    const QString udn = QStringLiteral("uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    FaultyHttpServer server(fault, UpnpTestDevice::description(udn, QStringLiteral("Huge")), kHuge);
    FakeSsdpResponder ssdp(udn, server.url("/dmr.xml"));
    auto finder = zappit::createUpnpDeviceFinder();
    const auto start = Clock::now();
    const bool found = finder->findByUdn(udn) != nullptr;
    std::printf("description 1.5 GB %-12s lookup %6.0f ms  found %-3s  sent %6.1f MB  peak RSS %6.1f MB\n",
                name, millisecondsSince(start), found ? "yes" : "no",
                double(server.bytesSent()) / (1024 * 1024), peakMegabytes());
}

void loadMillionKeys() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zappit.ini"));
    {
        // Written in pieces, so the file costs this process nothing before the load is measured.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("[Foreign]\r\n");
        for (int i = 0; i < 1000000; ++i)
            file.write("k" + QByteArray::number(i) + "=1\r\n");
        file.write("[Settings]\r\nUdn=uuid:tv\r\n");
    }
    const double before = peakMegabytes();
    auto start = Clock::now();
    const zappit::Settings settings = zappit::Settings::load(path);
    const double load = millisecondsSince(start);
    const double afterLoad = peakMegabytes();
    start = Clock::now();
    const bool saved = settings.save(path);
    std::printf("zappit.ini, 1 M keys (%.1f MB): load %6.0f ms, save (load again, write) %6.0f ms%s\n",
                double(QFile(path).size()) / (1024 * 1024), load, millisecondsSince(start),
                saved ? "" : " FAILED");
    std::printf("  peak RSS before %.1f MB, after load %.1f MB, after save %.1f MB\n", before, afterLoad,
                peakMegabytes());
}

// Runs one measurement in a child of its own, so each peak is its own.
void measureApart(const std::function<void()>& measure) {
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        measure();
        std::fflush(stdout);
        ::_exit(0);
    }
    if (child > 0)
        ::waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    measureApart(loadMillionKeys);
    if (!zappit::test::SimulatedDevice::insidePrivateNetwork()) {
        std::fprintf(stderr,
                     "The description figures need a private network namespace: scripts/netns-run %s\n",
                     argv[0]);
        return argc > 1 ? 2 : 0;
    }
    qputenv("ZAPPIT_UPNP_INTERFACE", "lo");
    measureApart([] { lookUpHugeDescription("announced", FaultyHttpServer::Fault::HugeAnnounced); });
    measureApart([] { lookUpHugeDescription("chunked", FaultyHttpServer::Fault::HugeChunked); });
    measureApart([] { lookUpHugeDescription("unannounced", FaultyHttpServer::Fault::HugeUnannounced); });
    return 0;
}
