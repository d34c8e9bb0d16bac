#pragma once

#include "device/device_session.h"
#include "device/system_device_platform.h"
#include "support/sim_device.h"

namespace zappit::test {

// A device session pointed at a simulated device as a connection would leave it, without the UPnP
// lookup: the X-CERS exchanges need only the URLs and the client's identity.
struct SimSession {
    explicit SimSession(SimulatedDevice& device) : session(platform) {
        session.baseUrl = device.baseUrl();
        session.documentUrl = device.descriptionUrl();
        session.clientId = QStringLiteral("TVSideView:00-1a-2b-3c-4d-5e");
        session.clientName = QStringLiteral("Zappit_001a2b3c4d5e");
    }

    SystemDevicePlatform platform;
    DeviceSession session;
};

} // namespace zappit::test
