#pragma once

#include "device/device_session.h"
#include "windows/cache_busting_numbers.h"

#include <QString>

#include <functional>
#include <optional>

namespace zappit {

// Reads and writes the text of the input field the device shows on its screen. Devices answer one of
// two request forms, so each exchange knows both. Nothing here throws: a device that cannot be asked
// simply gives no text.
class DeviceTextExchange {
public:
    static inline const QString getTextPath = QStringLiteral("/getText?text=");
    static inline const QString getTextAction = QStringLiteral("/action=getText&text=");
    static inline const QString sendTextPath = QStringLiteral("/sendText?text=");
    static inline const QString sendTextAction = QStringLiteral("/?action=sendText&text=");
    static constexpr int pauseBetweenSendsMs = 20;

    using Pause = std::function<void(int ms)>;

    // The base URL is read from the session at every exchange, so a new connection is used at once.
    explicit DeviceTextExchange(const DeviceSession& session, Pause pause = {});

    // The field's text, asked in the path form and, only when that gives none, in the action form.
    // Nothing when neither answered with a "text" element that holds text.
    std::optional<QString> fetch();
    // Sends the whole text as UTF-8 in both forms, the path form first; the device's answers are not
    // read. False when a request could not be made at all; the action form is then not tried.
    bool send(const QString& text);

private:
    std::optional<QString> fetchWith(const QString& form);

    const DeviceSession& session_;
    Pause pause_;
    CacheBustingNumbers numbers_;
};

} // namespace zappit
