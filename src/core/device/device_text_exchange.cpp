#include "core/device/device_text_exchange.h"

#include "core/device/query_encoding.h"
#include "core/platform/error.h"

#include <QCoreApplication>
#include <QThread>

namespace zappit {

namespace {

// What the devices answer while no input field is open on their screen.
constexpr long kFieldClosedStatus = 406;

} // namespace

DeviceTextExchange::DeviceTextExchange(const DeviceSession& session, Pause pause)
    : session_(session), pause_(std::move(pause)) {
    if (!pause_)
        pause_ = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
}

std::optional<QString> DeviceTextExchange::fetch() {
    if (std::optional<QString> text = fetchWith(getTextPath))
        return text;
    return fetchWith(getTextAction);
}

std::optional<QString> DeviceTextExchange::fetchWith(const QString& form) {
    // The number is drawn even when the request then fails, so the sequence does not depend on
    // whether the device answered.
    const QString url = session_.baseUrl + form + QString::number(numbers_.next());
    try {
        const XmlDocument answer = session_.xcersGet(url).xml();
        const std::vector<XmlElement> texts = answer.elementsByTagName(QStringLiteral("text"));
        if (texts.empty())
            return std::nullopt;
        return texts.front().firstChildText();
    } catch (const Error&) {
        return std::nullopt;
    }
}

DeviceTextExchange::SendResult DeviceTextExchange::send(const QString& text) {
    // The whole text goes through UTF-8 at once, so characters beyond the 16-bit range (emoji) arrive
    // as their four-byte form rather than as two broken halves.
    const QString value = encodeQueryValue(text);
    long pathStatus = 0;
    long actionStatus = 0;
    try {
        pathStatus = session_.xcersGet(session_.baseUrl + sendTextPath + value).status;
        pause_(pauseBetweenSendsMs);
        actionStatus = session_.xcersGet(session_.baseUrl + sendTextAction + value).status;
    } catch (const Error&) {
        if (pathStatus == 0)
            return {SendOutcome::NoAnswer, 0};
    }
    const auto taken = [](long status) { return status >= 200 && status <= 299; };
    if (taken(pathStatus) || taken(actionStatus))
        return {SendOutcome::Taken, taken(pathStatus) ? pathStatus : actionStatus};
    if (pathStatus == kFieldClosedStatus || actionStatus == kFieldClosedStatus)
        return {SendOutcome::FieldClosed, kFieldClosedStatus};
    // A form the device does not know answers 404; the other form's refusal says more.
    const long status = pathStatus == 404 && actionStatus != 0 ? actionStatus : pathStatus;
    return {SendOutcome::Refused, status};
}

QString DeviceTextExchange::describe(const SendResult& result) {
    switch (result.outcome) {
    case SendOutcome::Taken:
        return {};
    case SendOutcome::FieldClosed:
        return QCoreApplication::translate("zappit::DeviceTextExchange",
                                           "The device has no text field open; the text was not sent.");
    case SendOutcome::Refused:
        return QCoreApplication::translate("zappit::DeviceTextExchange",
                                           "The device refused the text (HTTP status %1).")
            .arg(result.status);
    case SendOutcome::NoAnswer:
        break;
    }
    return QCoreApplication::translate("zappit::DeviceTextExchange",
                                       "The device did not answer; the text was not sent.");
}

} // namespace zappit
