#pragma once

#include "sim/device_simulator.h"

#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace zappit::test {

// A simulated device running inside the test process on a free loopback port. Each one has a random
// UDN, so tests running at once in one namespace never find each other's devices. Construction
// fails unless the test runs inside a private network namespace (scripts/netns-run).
class SimulatedDevice {
public:
    explicit SimulatedDevice(sim::DeviceKind kind = sim::DeviceKind::Tv, sim::SimulatorFaults faults = {});
    // Options as given, except that an empty UDN becomes a random one and the port is any free one.
    explicit SimulatedDevice(sim::SimulatorOptions options);

    quint16 port() const { return device_.port(); }
    QString udn() const { return device_.udn(); }
    QString friendlyName() const { return device_.friendlyName(); }
    QString origin() const { return device_.origin(); }
    QString descriptionUrl() const { return device_.descriptionUrl(); }
    QString actionListUrl() const { return device_.actionListUrl(); }
    QString baseUrl() const { return device_.baseUrl(); }
    QString controlUrl() const { return device_.controlUrl(); }
    QString restBaseUrl() const { return device_.restBaseUrl(); }
    QString macAddress() const { return device_.macAddress(); }

    std::vector<sim::LoggedRequest> requests() const { return device_.requests(); }
    // HTTP requests only: the device also logs the SSDP searches that every test running beside this
    // one sends, which a test of what this device was asked must not count.
    std::vector<sim::LoggedRequest> httpRequests() const;
    // HTTP requests whose path is this one, in the order they arrived.
    std::vector<sim::LoggedRequest> requestsTo(const QString& path) const;
    // For requests made by another thread or process: waits until `count` of them reached `path`, at
    // most `timeout`, and returns what arrived (fewer than `count` when the time ran out).
    std::vector<sim::LoggedRequest>
    waitForRequests(const QString& path, size_t count = 1,
                    std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    void clearRequests() { device_.clearRequests(); }
    sim::DeviceState state() const { return device_.state(); }

    void setFaults(sim::SimulatorFaults faults) { device_.setFaults(std::move(faults)); }
    void setTextField(std::optional<QString> text) { device_.setTextField(std::move(text)); }
    void expireCookies() { device_.expireCookies(); }
    void forgetClients() { device_.forgetClients(); }
    sim::DeviceSimulator& simulator() { return device_; }

    // True when every interface that is up is a loopback one, as inside scripts/netns-run.
    static bool insidePrivateNetwork();

private:
    sim::DeviceSimulator device_;
};

} // namespace zappit::test
