#include "core/platform/upnp/gupnp_service.h"
#include "core/platform/upnp/upnp.h"

#include "support/sim_device.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;
using zappit::test::SimulatedDevice;

namespace {

const QString kVolumeUp = QStringLiteral("AAAAAQAAAAEAAAASAw==");

// Presses through the real control point against the simulator, whose HTTP server drops a connection
// after a second of quiet, as devices do.
TEST(GupnpService, PressesReachTheSimulatorAcrossItsIdleDisconnect) {
    qputenv("ZAPPIT_UPNP_INTERFACE", "lo");
    SimulatedDevice tv;
    auto device = zappit::createUpnpDeviceFinder()->findByUdn(tv.udn());
    ASSERT_NE(device, nullptr);
    auto ircc = device->serviceById(QStringLiteral("urn:schemas-sony-com:serviceId:IRCC"));

    const QString path = QUrl(tv.controlUrl()).path();
    tv.clearRequests();
    ASSERT_NO_THROW(ircc->invokeAction("X_SendIRCC", {{"IRCCCode", kVolumeUp}}));
    ASSERT_NO_THROW(ircc->invokeAction("X_SendIRCC", {{"IRCCCode", kVolumeUp}}));
    std::this_thread::sleep_for(1500ms);
    EXPECT_NO_THROW(ircc->invokeAction("X_SendIRCC", {{"IRCCCode", kVolumeUp}}));

    const auto requests = tv.requestsTo(path);
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.status, 200);
        EXPECT_EQ(request.header("SOAPACTION"), "\"urn:schemas-sony-com:service:IRCC:1#X_SendIRCC\"");
        EXPECT_EQ(request.header("Content-Type"), "text/xml; charset=\"utf-8\"");
        EXPECT_TRUE(request.body.contains("<IRCCCode>" + kVolumeUp.toUtf8() + "</IRCCCode>"));
    }
}

// A device no search reaches is made from its description URL, and works like one that was found.
TEST(GupnpFinder, DeviceFromItsDescriptionUrlWhenNoSearchReachesIt) {
    qputenv("ZAPPIT_UPNP_INTERFACE", "lo");
    SimulatedDevice player(zappit::sim::DeviceKind::Bd, {zappit::sim::SimulatorFault::NoSsdp});
    const auto finder = zappit::createUpnpDeviceFinder();
    EXPECT_EQ(finder->findByUdn(player.udn()), nullptr);

    const auto device = finder->findByLocation(player.descriptionUrl());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->uniqueDeviceName(), player.udn());
    EXPECT_EQ(device->friendlyName(), player.friendlyName());
    EXPECT_EQ(device->documentUrl(), player.descriptionUrl());
    const auto ircc = device->serviceById(QStringLiteral("urn:schemas-sony-com:serviceId:IRCC"));
    ASSERT_NO_THROW(ircc->invokeAction("X_SendIRCC", {{"IRCCCode", QStringLiteral("AAAAAwAAHFoAAAAYAw==")}}));
    EXPECT_EQ(player.state().lastCode, QStringLiteral("AAAAAwAAHFoAAAAYAw=="));

    // Not a device description, no answer, nothing listening: no device, and no wait to speak of.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(finder->findByLocation(player.baseUrl() + "/getSystemInformation"), nullptr);
    EXPECT_EQ(finder->findByLocation(player.origin() + "/no-such-document.xml"), nullptr);
    EXPECT_EQ(finder->findByLocation(QStringLiteral("http://127.0.0.1:1/dmr.xml")), nullptr);
    EXPECT_EQ(finder->findByLocation(QStringLiteral("not a url")), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
}

// A remembered device: its description, where it was last time, is asked while the search runs, and
// the first to give the remembered UDN is taken.
TEST(GupnpFinder, RememberedDeviceComesFromItsDescriptionOrTheSearchWhicheverHasIt) {
    qputenv("ZAPPIT_UPNP_INTERFACE", "lo");
    zappit::sim::SimulatorOptions late;
    late.searchReplyDelayMs = 2000; // within the search's window, but late
    SimulatedDevice tv(late);
    SimulatedDevice unseen(zappit::sim::DeviceKind::Bd, {zappit::sim::SimulatorFault::NoSsdp});

    // At its address: taken without waiting for its answer to the search.
    auto started = std::chrono::steady_clock::now();
    auto device = zappit::createUpnpDeviceFinder()->findRemembered(tv.udn(), tv.descriptionUrl());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->uniqueDeviceName(), tv.udn());
    EXPECT_EQ(device->documentUrl(), tv.descriptionUrl());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1500ms);
    const auto ircc = device->serviceById(QStringLiteral("urn:schemas-sony-com:serviceId:IRCC"));
    ASSERT_NO_THROW(ircc->invokeAction("X_SendIRCC", {{"IRCCCode", kVolumeUp}}));
    EXPECT_EQ(tv.state().lastCode, kVolumeUp);

    // Another device at the remembered address, or none: the search still finds the one remembered.
    for (const QString& location : {unseen.descriptionUrl(), QStringLiteral("http://127.0.0.1:1/dmr.xml")}) {
        device = zappit::createUpnpDeviceFinder()->findRemembered(tv.udn(), location);
        ASSERT_NE(device, nullptr) << location.toStdString();
        EXPECT_EQ(device->uniqueDeviceName(), tv.udn());
        EXPECT_EQ(device->documentUrl(), tv.descriptionUrl());
    }

    // Found only at its address, as a device on another subnet is.
    device = zappit::createUpnpDeviceFinder()->findRemembered(unseen.udn(), unseen.descriptionUrl());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->uniqueDeviceName(), unseen.udn());

    // The address now holds another device, and the one remembered does not answer: none is taken.
    started = std::chrono::steady_clock::now();
    EXPECT_EQ(
        zappit::createUpnpDeviceFinder()->findRemembered(QStringLiteral("uuid:gone"), tv.descriptionUrl()),
        nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 8s);
}

} // namespace
