#pragma once

#include "core/device/device_session.h"
#include "core/device/cache_busting_numbers.h"

#include <QString>

#include <functional>
#include <optional>

namespace zappit {

// Reads and writes the text of the input field the device shows on its screen. Devices answer one of
// two request forms, so each exchange knows both. Only a fault of the program throws: a device that
// cannot be asked simply gives no text, and a send says how it ended.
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
    // How a send ended. A device knows one of the two forms and may answer the other with an error,
    // so the text counts as taken when either form was answered with 2xx.
    enum class SendOutcome {
        Taken,
        // 406: no input field is open on the device's screen.
        FieldClosed,
        // Any other status: the device did not take the text.
        Refused,
        // A request could not be made or was not answered; the action form is then not tried.
        NoAnswer,
    };
    struct SendResult {
        SendOutcome outcome;
        // The path form's status, or the action form's when that one said more; 0 without an answer.
        long status = 0;
    };
    // What the window tells the user; empty for a text the device took.
    static QString describe(const SendResult& result);

    // Sends the whole text as UTF-8 in both forms, the path form first.
    SendResult send(const QString& text);

private:
    std::optional<QString> fetchWith(const QString& form);

    const DeviceSession& session_;
    Pause pause_;
    CacheBustingNumbers numbers_;
};

} // namespace zappit
