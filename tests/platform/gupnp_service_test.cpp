/*
 * Drives the real UPnP control point against a simulated device found on loopback. It sends three
 * IRCC presses, pausing between the second and third for longer than the simulator's idle
 * disconnect. It then checks that all three reached the control path as SOAP POSTs with the right
 * headers and body and a 200 status.
 */
#include "platform/gupnp_service.h"
#include "platform/upnp.h"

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
    // Searches stay on the loopback interface, where the simulator answers.
    qputenv("ZAPPIT_UPNP_INTERFACE", "lo");
    SimulatedDevice tv;
    auto device = zappit::createUpnpDeviceFinder()->findByUdn(tv.udn());
    ASSERT_NE(device, nullptr);
    auto ircc = device->serviceById(QStringLiteral("urn:schemas-sony-com:serviceId:IRCC"));

    const QString path = QUrl(tv.controlUrl()).path();
    // Only requests made from here on are recorded, so exactly the three presses below are
    // expected at the control path.
    tv.clearRequests();
    ASSERT_NO_THROW(ircc->invokeAction("X_SendIRCC", {{"IRCCCode", kVolumeUp}}));
    ASSERT_NO_THROW(ircc->invokeAction("X_SendIRCC", {{"IRCCCode", kVolumeUp}}));
    // 1.5 s is past the simulator's one second of quiet, so the third press comes after the
    // connection was dropped.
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

} // namespace
