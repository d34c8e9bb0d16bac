/*
 * Wraps an in-process device simulator that starts as soon as it is constructed. Construction goes
 * ahead only when every interface that is up is a loopback one; the device gets a random UDN when
 * none is given and always a port chosen by the system. The request accessors narrow the
 * simulator's log to HTTP requests, or to those for one path, and waitForRequests polls that
 * narrowing until enough arrive or the time runs out.
 */
#include "sim_device.h"

#include <QUuid>

#include <ifaddrs.h>
#include <net/if.h>

#include <stdexcept>
#include <thread>

namespace zappit::test {

namespace {

// Runs while device_ is being initialised, so the namespace check throws before any simulator
// exists; port 0 overrides any port the caller set.
sim::SimulatorOptions prepared(sim::SimulatorOptions options) {
    if (!SimulatedDevice::insidePrivateNetwork())
        throw std::runtime_error("a network test must run inside a private network namespace: "
                                 "scripts/netns-run ctest ...");
    if (options.udn.isEmpty())
        options.udn = "uuid:" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    options.port = 0;
    return options;
}

sim::SimulatorOptions kindWithFaults(sim::DeviceKind kind, sim::SimulatorFaults faults) {
    sim::SimulatorOptions options;
    options.kind = kind;
    options.faults = std::move(faults);
    return options;
}

} // namespace

SimulatedDevice::SimulatedDevice(sim::DeviceKind kind, sim::SimulatorFaults faults)
    : SimulatedDevice(kindWithFaults(kind, std::move(faults))) {}

// start() comes only after prepared has fixed the options.
SimulatedDevice::SimulatedDevice(sim::SimulatorOptions options) : device_(prepared(std::move(options))) {
    device_.start();
}

std::vector<sim::LoggedRequest> SimulatedDevice::httpRequests() const {
    std::vector<sim::LoggedRequest> result;
    for (auto& request : device_.requests())
        if (!request.isSearch())
            result.push_back(std::move(request));
    return result;
}

std::vector<sim::LoggedRequest> SimulatedDevice::requestsTo(const QString& path) const {
    std::vector<sim::LoggedRequest> matching;
    for (auto& request : device_.requests())
        if (!request.isSearch() && request.path == path)
            matching.push_back(std::move(request));
    return matching;
}

std::vector<sim::LoggedRequest> SimulatedDevice::waitForRequests(const QString& path, size_t count,
                                                                 std::chrono::milliseconds timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    auto found = requestsTo(path);
    // Polls every 10 ms and stops as soon as count is reached, so it can return more than count:
    // with count 2 and three matching requests already logged, all three come back at once.
    while (found.size() < count && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        found = requestsTo(path);
    }
    return found;
}

// Reports false when the interface list cannot be read, which makes construction throw.
bool SimulatedDevice::insidePrivateNetwork() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    // Interfaces that are down are ignored, so they never turn the result to false.
    bool onlyLoopback = true;
    for (auto* a = list; a; a = a->ifa_next)
        if ((a->ifa_flags & IFF_UP) && !(a->ifa_flags & IFF_LOOPBACK))
            onlyLoopback = false;
    freeifaddrs(list);
    return onlyLoopback;
}

} // namespace zappit::test
