/*
 * Turns power, input and app commands into calls on the device session: REST JSON-RPC calls read
 * by RestControlAnswers when the device has a REST service, and IRCC codes from the device
 * description when it has not. Every REST call goes through call(), bounded by kReadTimeLimit, and
 * its answer passes through a RestControlAnswers reader so that a refusal reaches the caller as a
 * RestCallError. requireRest() guards the input and app calls. powerStatus() and powerOn() map
 * missing services and network failures to states instead of throwing, while powerOff() sends no
 * toggle code while the device's state cannot be read.
 */
#include "core/device/tv_control.h"

#include <QCoreApplication>

namespace zappit {

namespace {

// The REST service names passed as the service argument of each call below.
const QString kSystem = QStringLiteral("system");
const QString kAvContent = QStringLiteral("avContent");
const QString kAppControl = QStringLiteral("appControl");

// noneNamed: why, with %1 for the name asked for.
RestChoice chosen(const std::vector<RestChoice>& choices, const QString& nameOrUri,
                  const QString& noneNamed) {
    if (const auto choice = RestControlAnswers::find(choices, nameOrUri))
        return *choice;
    // Code 3 is the one words() renders as "no such input or app", so a name not found is reported
    // like the device's own refusal, with a text naming what was asked for.
    throw RestCallError(3, noneNamed.arg(nameOrUri));
}

} // namespace

QString TvControl::word(Power power) {
    // The words for Active and Standby are the strings RestControlAnswers::powerStatus returns.
    switch (power) {
    case Power::Active:
        return QStringLiteral("active");
    case Power::Standby:
        return QStringLiteral("standby");
    case Power::Off:
        return QStringLiteral("off");
    case Power::Unknown:
        break;
    }
    // Unknown, and any value outside the enum, ends here.
    return QStringLiteral("unknown");
}

HttpResponse TvControl::call(const QString& service, const QByteArray& json) const {
    return session_.restPostWithin(service, json, kReadTimeLimit);
}

void TvControl::requireRest() const {
    // No IRCC service is taken as no device at all and is checked before REST; a connected device
    // without REST gets code 12, which words() also renders as "does not offer this".
    if (!session_.hasIrccService())
        throw Error(QCoreApplication::translate("zappit::DeviceSession", "No device is connected."));
    if (!session_.hasRest())
        throw RestCallError(
            12, QCoreApplication::translate("zappit::TvControl",
                                            "The device does not offer this: it has no REST service."));
}

TvControl::Power TvControl::powerStatus() const {
    // No IRCC service counts as Off and no REST as Unknown, both without traffic.
    if (!session_.hasIrccService())
        return Power::Off;
    if (!session_.hasRest())
        return Power::Unknown;
    HttpResponse answer;
    // A call that throws before any answer means Off; an answer that does not read as a power
    // status means Unknown, so a device that answers oddly is not reported off.
    try {
        answer = call(kSystem, RestControlAnswers::getPowerStatus());
    } catch (const Error&) {
        return Power::Off;
    }
    try {
        // A RestCallError is an Error too, so a refused getPowerStatus also ends as Unknown.
        return RestControlAnswers::powerStatus(answer.status, answer.body) == QLatin1String("active")
                   ? Power::Active
                   : Power::Standby;
    } catch (const Error&) {
        return Power::Unknown;
    }
}

TvControl::PowerOn TvControl::powerOn() {
    if (!session_.hasIrccService())
        return PowerOn::NeedsWake;
    // With REST, a call that gets no answer asks for a wake, while a device that answers but
    // refuses throws from done(); only a clean answer is Done.
    if (session_.hasRest()) {
        HttpResponse answer;
        try {
            answer = call(kSystem, RestControlAnswers::setPowerStatus(true));
        } catch (const Error&) {
            // No HTTP answer: the TV is off for good, not in network standby.
            return PowerOn::NeedsWake;
        }
        RestControlAnswers::done(answer.status, answer.body);
        return PowerOn::Done;
    }
    // Without REST, power-on needs a listed "Power ON" code; an unreadable description throws from
    // listedCodes() out of powerOn.
    const auto code = listedCode(QStringLiteral("Power ON"));
    if (!code)
        return PowerOn::NeedsWake;
    session_.sendIrccCode(*code);
    return PowerOn::Done;
}

void TvControl::powerOff(const QString& toggle) {
    if (!session_.hasIrccService())
        throw Error(QCoreApplication::translate(
            "zappit::TvControl", "No device is connected: it is off already, or out of reach."));
    // Here REST failures, no answer included, propagate to the caller instead of being mapped to a
    // state as in powerOn.
    if (session_.hasRest()) {
        const HttpResponse answer = call(kSystem, RestControlAnswers::setPowerStatus(false));
        RestControlAnswers::done(answer.status, answer.body);
        return;
    }
    // A device without REST answers its description only while it is on; a toggle is safe only then.
    QMap<QString, QString> listed;
    try {
        listed = listedCodes();
    } catch (const Error&) {
        throw Error(QCoreApplication::translate(
            "zappit::TvControl", "The device does not answer, so it is not known to be on: nothing was "
                                 "sent, since its Power code would switch it on."));
    }
    // Prefers "Power OFF", then the listed "Power" toggle, then the caller's toggle; e.g. a
    // description listing only "Power" uses that code and ignores toggle.
    const QString code =
        listed.value(QStringLiteral("Power OFF"), listed.value(QStringLiteral("Power"), toggle));
    if (code.isEmpty())
        throw Error(QCoreApplication::translate(
            "zappit::TvControl", "The device lists no Power OFF code and no Power code is known."));
    session_.sendIrccCode(code);
}

std::optional<QString> TvControl::listedCode(const QString& command) const {
    // Fetches the description on each call; nothing is kept between calls.
    const QMap<QString, QString> listed = listedCodes();
    const auto code = listed.constFind(command);
    return code == listed.constEnd() ? std::nullopt : std::optional(*code);
}

QMap<QString, QString> TvControl::listedCodes() const {
    // Throws before any traffic when the session knows no description URL.
    if (session_.documentUrl.isEmpty())
        throw Error(
            QCoreApplication::translate("zappit::TvControl", "The device's description is not known."));
    const QString url = session_.documentUrl;
    const HttpResponse answer =
        session_.platform().httpGetWithin(url, session_.credentialHeaders(url), kReadTimeLimit);
    if (answer.status != 200)
        throw Error(QCoreApplication::translate("zappit::TvControl",
                                                "The device did not give its description (HTTP status %1).")
                        .arg(answer.status));
    QMap<QString, QString> codes;
    // Reads every av:X_IRCCCode element; one without a command or text is skipped, and the first
    // value of a repeated command wins.
    for (const XmlElement& code : answer.xml().elementsByTagName(QStringLiteral("av:X_IRCCCode"))) {
        const QString command = code.attribute(QStringLiteral("command")).value_or(QString());
        try {
            const QString value = code.firstChildText().trimmed();
            if (!command.isEmpty() && !value.isEmpty() && !codes.contains(command))
                codes.insert(command, value);
        } catch (const Error&) {
            // An empty element lists no code.
        }
    }
    return codes;
}

std::vector<RestChoice> TvControl::inputs() const {
    requireRest();
    const HttpResponse answer = call(kAvContent, RestControlAnswers::getCurrentExternalInputsStatus());
    return RestControlAnswers::inputs(answer.status, answer.body);
}

std::vector<RestChoice> TvControl::apps() const {
    requireRest();
    const HttpResponse answer = call(kAppControl, RestControlAnswers::getApplicationList());
    return RestControlAnswers::apps(answer.status, answer.body);
}

void TvControl::setInput(const QString& nameOrUri, std::vector<RestChoice> choices) {
    requireRest();
    // A URI goes as it stands: the device itself says whether it has that input.
    QString uri = nameOrUri.trimmed();
    // Only a value starting with "extInput:" skips the lookup; anything else is resolved against
    // choices, which are fetched from the device when the caller passed none.
    if (!uri.startsWith(QLatin1String("extInput:"))) {
        if (choices.empty())
            choices = inputs();
        uri =
            chosen(choices, nameOrUri,
                   QCoreApplication::translate("zappit::TvControl", "The device has no input named \"%1\"."))
                .uri;
    }
    const HttpResponse answer = call(kAvContent, RestControlAnswers::setPlayContent(uri));
    // done() turns a device refusal into a RestCallError; e.g. code 40005 becomes "The screen is
    // off: turn it on first."
    RestControlAnswers::done(answer.status, answer.body);
}

void TvControl::launchApp(const QString& nameOrUri, std::vector<RestChoice> choices) {
    requireRest();
    // Apps have no URI shortcut: every name or URI is looked up, so a URI missing from the list is
    // refused with code 3 before any setActiveApp is sent.
    if (choices.empty())
        choices = apps();
    const QString uri =
        chosen(choices, nameOrUri,
               QCoreApplication::translate("zappit::TvControl", "The device has no app named \"%1\"."))
            .uri;
    const HttpResponse answer = call(kAppControl, RestControlAnswers::setActiveApp(uri));
    RestControlAnswers::done(answer.status, answer.body);
}

} // namespace zappit
