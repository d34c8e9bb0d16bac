#pragma once

#include "core/device/device_session.h"
#include "core/device/system_device_platform.h"
#include "support/sim_device.h"

#include <vector>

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

// The requests that reached the device for one X-CERS action, whether it was named in the path or
// in the query.
inline std::vector<sim::LoggedRequest> requestsFor(const SimulatedDevice& device, const QString& action) {
    std::vector<sim::LoggedRequest> found;
    for (const sim::LoggedRequest& request : device.httpRequests()) {
        if (request.path.contains(action) || request.query.contains(action))
            found.push_back(request);
    }
    return found;
}

} // namespace zappit::test
