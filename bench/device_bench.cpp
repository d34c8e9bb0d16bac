// Loopback figures of the device session against simulated devices that answer at once: a start
// with a remembered device up to both registrations (also with its description's address remembered,
// the device answering the search at once or 300 ms late), one X_SendIRCC next to a bare libcurl POST
// of the same envelope to the same device (also to a device whose server writes headers and body as
// two segments with Nagle on), and a search among 20 devices. Run inside scripts/netns-run
// with ZAPPIT_UPNP_INTERFACE=lo (see README.md).
#include "core/device/device_connector.h"
#include "core/device/system_device_platform.h"
#include "core/platform/upnp/soap_action.h"
#include "core/platform/upnp/upnp_network.h"
#include "support/sim_device.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using zappit::DeviceConnector;
using zappit::DeviceSession;
using zappit::SystemDevicePlatform;
using zappit::test::SimulatedDevice;

const QString kVolumeUp = QStringLiteral("AAAAAQAAAAEAAAASAw==");
const QString kMac = QStringLiteral("00-1a-2b-3c-4d-5e");

// What a start does once the settings are read: lookup by UDN, IRCC service, two registrations.
DeviceConnector::Outcome connect(DeviceSession& session) {
    DeviceConnector connector(
        session, [](const QString&) {}, [](const QString&) {});
    return connector.connectDevice();
}

void rememberDevice(DeviceSession& session, const SimulatedDevice& device) {
    session.deviceUdn = device.udn();
    session.baseUrl = device.baseUrl();
    session.macAddress = kMac;
}

// A start that fails is counted, not skipped: the library's statistics need every repetition.
void BM_StartWithRememberedDevice(benchmark::State& state) {
    SimulatedDevice tv;
    SystemDevicePlatform platform;
    double failures = 0;
    for (auto _ : state) {
        DeviceSession session(platform);
        rememberDevice(session, tv);
        failures += connect(session) != DeviceConnector::Outcome::Registered ? 1 : 0;
    }
    state.counters["failed"] = failures;
}
BENCHMARK(BM_StartWithRememberedDevice)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

// The start as the program makes it now that it remembers where the device's description was: the
// description fetched directly while the search runs. Range 0 is how late the device answers the
// search (ms): at once, or after 300 ms as a device honouring the search's MX may.
void BM_StartWithRememberedLocation(benchmark::State& state) {
    zappit::sim::SimulatorOptions options;
    options.searchReplyDelayMs = int(state.range(0));
    SimulatedDevice tv(options);
    SystemDevicePlatform platform;
    double failures = 0;
    for (auto _ : state) {
        DeviceSession session(platform);
        rememberDevice(session, tv);
        session.location = tv.descriptionUrl();
        failures += connect(session) != DeviceConnector::Outcome::Registered ? 1 : 0;
    }
    state.counters["failed"] = failures;
}
BENCHMARK(BM_StartWithRememberedLocation)
    ->ArgName("search_delay_ms")
    ->Arg(0)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

// The same start with a TV from 2014 on that was paired before: the description is read for the REST
// base, and the remembered cookie, days from its end, goes unrenewed.
void BM_StartWithRememberedPairedDevice(benchmark::State& state) {
    zappit::sim::SimulatorOptions options;
    options.kind = zappit::sim::DeviceKind::Tv2014;
    options.pin = QStringLiteral("0815");
    SimulatedDevice tv(options);
    SystemDevicePlatform platform;
    zappit::DeviceCredentials paired;
    {
        DeviceSession session(platform);
        session.deviceUdn = tv.udn();
        session.macAddress = kMac;
        DeviceConnector connector(
            session, [](const QString&) {}, [](const QString&) {});
        connector.setPinPrompt([] { return std::optional<QString>(QStringLiteral("0815")); });
        if (connector.connectDevice() != DeviceConnector::Outcome::Registered) {
            state.SkipWithError("the TV could not be paired");
            return;
        }
        paired = session.credentials;
    }
    double failures = 0;
    for (auto _ : state) {
        DeviceSession session(platform);
        session.deviceUdn = tv.udn();
        session.macAddress = kMac;
        session.credentials = paired;
        failures += connect(session) != DeviceConnector::Outcome::Registered ? 1 : 0;
    }
    state.counters["failed"] = failures;
}
BENCHMARK(BM_StartWithRememberedPairedDevice)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

zappit::sim::SimulatorOptions serverWrites(bool split) {
    zappit::sim::SimulatorOptions options;
    options.splitWrites = split;
    return options;
}

// One press as the remote makes it: the device session's X_SendIRCC, its envelope built, posted on the
// service's kept-alive connection and its answer read. Range 0: 1 for a device whose server writes
// an answer's headers and body as two segments with Nagle on (--split-writes).
void BM_SendIrcc(benchmark::State& state) {
    SimulatedDevice tv(serverWrites(state.range(0) != 0));
    SystemDevicePlatform platform;
    DeviceSession session(platform);
    rememberDevice(session, tv);
    // Bounded retries: the figure is about sending, not about a start that went wrong once.
    for (int attempt = 0; attempt < 3 && connect(session) != DeviceConnector::Outcome::Registered;
         ++attempt) {
    }
    double failures = 0;
    const auto send = [&] {
        try {
            session.sendIrccCode(kVolumeUp);
        } catch (const std::exception&) {
            ++failures;
        }
    };
    send(); // the first connection to the control URL is made outside the timing
    for (auto _ : state)
        send();
    state.counters["failed"] = failures;
}
BENCHMARK(BM_SendIrcc)
    ->ArgName("split_writes")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(300)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// A press after a quiet spell: the clock the session reads jumps past IdleWakeSeconds before each one,
// so each press is the empty code and then the code itself. "requests" counts what reached the
// device's control URL per press: two, one round trip more than BM_SendIrcc and nothing else.
void BM_SendIrccAfterQuietSpell(benchmark::State& state) {
    SimulatedDevice tv;
    SystemDevicePlatform platform;
    DeviceSession session(platform);
    rememberDevice(session, tv);
    for (int attempt = 0; attempt < 3 && connect(session) != DeviceConnector::Outcome::Registered;
         ++attempt) {
    }
    auto now = std::chrono::steady_clock::now();
    session.setClock([&now] { return now; });
    double failures = 0;
    const auto send = [&] {
        now += session.idleWake;
        try {
            session.sendIrccCode(kVolumeUp);
        } catch (const std::exception&) {
            ++failures;
        }
    };
    send();
    const QString controlPath = tv.controlUrl().mid(tv.origin().size());
    tv.clearRequests();
    for (auto _ : state)
        send();
    state.counters["failed"] = failures;
    state.counters["requests"] = double(tv.requestsTo(controlPath).size()) / double(state.iterations());
}
BENCHMARK(BM_SendIrccAfterQuietSpell)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(300)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The same request with nothing but libcurl: the same envelope bytes and headers to the same simulator,
// on one connection kept alive (range 1, what the device session does) or on a new connection for each
// request (range 0, what a control point without keep-alive pays). It neither builds the request nor
// reads the answer, so it is the floor for the network part of a press. Range 1 as BM_SendIrcc's.
void BM_BareCurlPost(benchmark::State& state) {
    SimulatedDevice tv(serverWrites(state.range(1) != 0));
    const QByteArray envelope = zappit::SoapActionClient::envelope(
        QStringLiteral("urn:schemas-sony-com:service:IRCC:1"), QStringLiteral("X_SendIRCC"),
        {{QStringLiteral("IRCCCode"), kVolumeUp}});
    const QByteArray url = tv.controlUrl().toUtf8();
    const bool keepAlive = state.range(0) != 0;

    CURL* curl = curl_easy_init();
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: text/xml; charset=\"utf-8\"");
    headers = curl_slist_append(headers, "SOAPACTION: \"urn:schemas-sony-com:service:IRCC:1#X_SendIRCC\"");
    headers = curl_slist_append(headers, "Expect:");
    std::string answer;
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, envelope.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(envelope.size()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, keepAlive ? 0L : 1L);
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* out) {
            static_cast<std::string*>(out)->append(data, size * count);
            return size * count;
        });
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    double failures = 0;
    const auto post = [&] {
        answer.clear();
        long status = 0;
        const CURLcode code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        failures += code != CURLE_OK || status != 200 ? 1 : 0;
    };
    post();
    for (auto _ : state)
        post();
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    state.counters["failed"] = failures;
}
BENCHMARK(BM_BareCurlPost)
    ->ArgNames({"keep_alive", "split_writes"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(300)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Twenty devices answering one search for root devices; "found" counts those of the twenty listed.
void BM_SearchTwentyDevices(benchmark::State& state) {
    std::vector<std::unique_ptr<SimulatedDevice>> devices;
    for (int i = 0; i < 20; ++i)
        devices.push_back(std::make_unique<SimulatedDevice>(zappit::sim::DeviceKind(i % 3)));
    SystemDevicePlatform platform;
    double found = 0;
    for (auto _ : state) {
        const auto listed = platform.createFinder()->findByType(QStringLiteral("upnp:rootdevice"));
        found = 0;
        for (const auto& device : devices)
            for (const auto& entry : listed)
                found += entry->uniqueDeviceName() == device->udn() ? 1 : 0;
    }
    state.counters["found"] = found;
    state.counters["window_ms"] = double(zappit::UpnpNetwork::kSearchWindow.count());
}
BENCHMARK(BM_SearchTwentyDevices)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

// Prints the runs as usual and keeps their medians, for the comparison at the end.
class MedianKeeper : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                medians[run.run_name.function_name +
                        (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
                    run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

} // namespace

int main(int argc, char** argv) {
    if (!SimulatedDevice::insidePrivateNetwork()) {
        std::fprintf(stderr, "Run inside a private network namespace: scripts/netns-run %s\n", argv[0]);
        return 2;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    MedianKeeper reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto start = reporter.medians.find("BM_StartWithRememberedDevice");
    const auto pairedStart = reporter.medians.find("BM_StartWithRememberedPairedDevice");
    if (start != reporter.medians.end() && pairedStart != reporter.medians.end())
        std::printf("start median %.1f ms, start with a paired device median %.1f ms\n", start->second,
                    pairedStart->second);
    const auto ratio = [&](const char* name, const char* baseline, const char* goal) {
        const auto measured = reporter.medians.find(name);
        const auto bare = reporter.medians.find(baseline);
        if (measured != reporter.medians.end() && bare != reporter.medians.end() && bare->second > 0)
            std::printf("%s median %.2f, %s median %.2f: ratio %.2f (goal %s)\n", name, measured->second,
                        baseline, bare->second, measured->second / bare->second, goal);
    };
    ratio("BM_StartWithRememberedLocation/search_delay_ms:300",
          "BM_StartWithRememberedLocation/search_delay_ms:0", "the delayed one at most 80 ms");
    ratio("BM_StartWithRememberedLocation/search_delay_ms:0", "BM_StartWithRememberedDevice",
          "<= 1.0: no slower than without the address");
    ratio("BM_SendIrcc/split_writes:0", "BM_BareCurlPost/keep_alive:1/split_writes:0", "<= 1.0");
    ratio("BM_SendIrcc/split_writes:0", "BM_BareCurlPost/keep_alive:0/split_writes:0", "-");
    ratio("BM_SendIrcc/split_writes:1", "BM_BareCurlPost/keep_alive:0/split_writes:1", "<= 1.2");
    ratio("BM_BareCurlPost/keep_alive:1/split_writes:1", "BM_BareCurlPost/keep_alive:0/split_writes:1",
          "none: what keep-alive alone costs against such a server");
    const auto press = reporter.medians.find("BM_SendIrcc/split_writes:0");
    const auto quiet = reporter.medians.find("BM_SendIrccAfterQuietSpell");
    const auto bareKept = reporter.medians.find("BM_BareCurlPost/keep_alive:1/split_writes:0");
    if (press != reporter.medians.end() && quiet != reporter.medians.end() &&
        bareKept != reporter.medians.end() && bareKept->second > 0)
        std::printf("press after a quiet spell median %.1f us, press %.1f us: %.1f us more, %.2f bare round "
                    "trips (goal: about 1)\n",
                    quiet->second, press->second, quiet->second - press->second,
                    (quiet->second - press->second) / bareKept->second);
    benchmark::Shutdown();
    curl_global_cleanup();
    return 0;
}
