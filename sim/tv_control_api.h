#pragma once

#include "device_state.h"
#include "http_answer.h"
#include "scalar_web_api.h"

#include <QJsonArray>
#include <QString>

#include <optional>

namespace zappit::sim {

// What a TV from 2014 on does over REST beyond pairing and its command list: its power, its external
// inputs, its apps and its volume, as the public REST documentation shapes them. The state it reads
// and changes is the device's; the caller holds its lock.
class TvControlApi {
public:
    // The inputs and apps the simulated TV has; some names are in another script than Latin.
    static QJsonArray externalInputs(const DeviceState& state);
    static QJsonArray applications();

    // Answers one call to "system" (power only), "avContent", "appControl" or "audio"; empty when the
    // method is none of these. `forcedError` (set by the simulator's option) is answered instead of
    // what avContent and appControl would do.
    static std::optional<HttpAnswer> answer(const QString& service, const JsonRpcCall& call,
                                            DeviceState& state, std::optional<int> forcedError);

    // The JSON-RPC error texts the devices send with their codes.
    static QString errorText(int code);
};

} // namespace zappit::sim
