#pragma once

#include "core/device/device_session.h"
#include "core/device/rest_control_answers.h"

#include <QMap>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace zappit {

// Power, inputs and apps of the connected device: over its REST service where it has one, else with
// the IRCC codes its description lists. Every request goes through the session, so it carries the
// device's credentials and nothing else. Failures throw Error (RestCallError for the device's own
// refusals, in words); nothing is ever told as done that the device did not confirm.
class TvControl {
public:
    enum class Power { Active, Standby, Off, Unknown };
    // "active", "standby", "off", "unknown".
    static QString word(Power power);

    // How long a read for the menu or the power status may take.
    static constexpr std::chrono::milliseconds kReadTimeLimit{2000};

    explicit TvControl(DeviceSession& session) : session_(session) {}

    // Off when no device is connected or it does not answer; Unknown without a REST service, or
    // when the answer is not a power status. Never throws.
    Power powerStatus() const;

    enum class PowerOn {
        Done,      // the device took it
        NeedsWake, // it does not answer over HTTP, or lists no "Power ON" code: Wake-on-LAN it is
    };
    // REST setPowerStatus when the device answers HTTP; the "Power ON" code its description lists for
    // one without REST.
    PowerOn powerOn();
    // REST setPowerStatus; without REST the "Power OFF" code it lists, else the toggling "Power" code it
    // lists (`toggle` when it lists none), but only when it answers now and so is known to be on.
    void powerOff(const QString& toggle);

    std::vector<RestChoice> inputs() const;
    std::vector<RestChoice> apps() const;
    // By URI, or by name (label or title) in any case among `choices` (read again when empty).
    void setInput(const QString& nameOrUri, std::vector<RestChoice> choices = {});
    void launchApp(const QString& nameOrUri, std::vector<RestChoice> choices = {});

    // The code the device's description lists for `command` ("Power ON"), read within kReadTimeLimit.
    std::optional<QString> listedCode(const QString& command) const;
    // Every code the description lists, by its command; throws Error when the device does not answer.
    QMap<QString, QString> listedCodes() const;

private:
    HttpResponse call(const QString& service, const QByteArray& json) const;
    void requireRest() const;

    DeviceSession& session_;
};

} // namespace zappit
