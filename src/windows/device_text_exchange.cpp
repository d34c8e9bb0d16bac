#include "windows/device_text_exchange.h"

#include "device/query_encoding.h"

#include <QThread>

namespace zappit {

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
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool DeviceTextExchange::send(const QString& text) {
    // The whole text goes through UTF-8 at once, so characters beyond the 16-bit range (emoji) arrive
    // as their four-byte form rather than as two broken halves.
    const QString value = encodeQueryValue(text);
    try {
        session_.xcersGet(session_.baseUrl + sendTextPath + value);
        pause_(pauseBetweenSendsMs);
        session_.xcersGet(session_.baseUrl + sendTextAction + value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace zappit
