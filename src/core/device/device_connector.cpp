#include "core/device/device_connector.h"

#include "core/device/client_identity.h"
#include "core/device/device_mac.h"
#include "core/device/rest_answers.h"
#include "core/device/x_cers_urls.h"

#include "core/platform/error.h"
#include "core/app/translations.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

namespace zappit {

DeviceConnector::DeviceConnector(DeviceSession& session, TextSink warn, TextSink showFriendlyName)
    : session_(session), warn_(std::move(warn)), showFriendlyName_(std::move(showFriendlyName)) {}

DeviceConnector::Outcome DeviceConnector::connectDevice() {
    deadline_.restart();
    progress(Translations::text("zappit::DeviceConnector", lookingForDevice));
    if (!findDevice()) {
        warn(Translations::text("zappit::DeviceConnector", cannotFindDevice));
        return Outcome::NoDevice;
    }
    takeIrccService();
    progress(Translations::text("zappit::DeviceConnector", readingDocuments));
    if (!findBaseUrl()) {
        // Devices from 2013 on have no X-CERS list; their REST service pairs instead.
        if (session_.hasRest()) {
            formClientIdentity();
            progress(Translations::text("zappit::DeviceConnector", registering));
            const Outcome paired = pairOverRest();
            registered_ = paired == Outcome::Registered;
            return paired;
        }
        warn(Translations::text("zappit::DeviceConnector", cannotGetXCersUrl));
        return Outcome::NoBaseUrl;
    }
    formClientIdentity();
    progress(Translations::text("zappit::DeviceConnector", registering));
    const Outcome registered = registerClient();
    if (registered == Outcome::NotRegistered)
        warn(Translations::text("zappit::DeviceConnector", cannotRegister));
    registered_ = registered == Outcome::Registered;
    return registered;
}

DeviceConnector::Outcome DeviceConnector::pairOverRest() {
    switch (RestPairing(session_).pair(userPinPrompt(), QDateTime::currentDateTimeUtc())) {
    case RestPairing::Result::Paired:
    case RestPairing::Result::KeySet:
        return Outcome::Registered;
    case RestPairing::Result::Cancelled:
    case RestPairing::Result::NoPrompt:
        return Outcome::NotPaired;
    case RestPairing::Result::Failed:
        break;
    }
    warn(Translations::text("zappit::DeviceConnector", cannotRegister));
    return Outcome::NotRegistered;
}

void DeviceConnector::warn(const QString& text) {
    const Deadline::Pause userTime(deadline_);
    warn_(text);
}

void DeviceConnector::progress(const QString& text) const {
    if (progress_)
        progress_(text);
}

HttpResponse DeviceConnector::get(const QString& url, const HttpHeaders& headers) {
    return session_.platform().httpGetWithin(url, headers, deadline_.remaining());
}

// The user's time in the PIN window is not the connection's.
PinPrompt DeviceConnector::userPinPrompt() {
    if (!pinPrompt_)
        return {};
    return [this]() {
        const Deadline::Pause userTime(deadline_);
        return pinPrompt_();
    };
}

bool DeviceConnector::findDevice() {
    try {
        session_.finder = session_.platform().createFinder();
        // An empty UDN can name no device; asking the network for it would only cost the wait. The
        // search and the remembered description are bounded well within the deadline. An address may
        // have passed to another device: only the same UDN is taken there.
        session_.device = session_.deviceUdn.isEmpty() || !session_.finder
                              ? nullptr
                              : session_.finder->findRemembered(session_.deviceUdn, session_.location);
        if (!session_.device)
            return false;
        // Where its description is, for the next start (and for a device the search cannot reach).
        const QString location = session_.device->documentUrl();
        if (!location.isEmpty())
            session_.location = location;
        showFriendlyName_(session_.device->friendlyName());
        return true;
    } catch (const Error&) {
        return false;
    }
}

void DeviceConnector::takeIrccService() {
    // A device without the service must not keep the previous device's: commands would go there.
    session_.irccService.reset();
    try {
        session_.deviceServices = session_.device->services();
        session_.irccService = session_.device->serviceById(DeviceSession::irccServiceId);
    } catch (const Error&) {
    }
    if (!session_.irccService)
        warn(Translations::text("zappit::DeviceConnector", cannotTakeIrccService));
}

bool DeviceConnector::findBaseUrl() {
    try {
        session_.documentUrl = session_.device->documentUrl();
    } catch (const Error&) {
        session_.documentUrl.clear();
    }
    if (!session_.baseUrl.isEmpty())
        return true;
    try {
        readDocuments_ = true;
        session_.baseUrl = deriveBaseUrl();
        return true;
    } catch (const Error&) {
        // Left empty, so that the next connection reads the documents again instead of keeping a
        // half-derived URL for good.
        session_.baseUrl.clear();
        return false;
    }
}

QString DeviceConnector::deriveBaseUrl() {
    const XmlDocument description = get(session_.documentUrl).xml();
    session_.restBaseUrl.clear();
    for (const XmlElement& base : description.elementsByTagName(restBaseTag)) {
        try {
            // The base is written with or without its trailing "/"; the services go after one.
            QString url = base.firstChildText().trimmed();
            while (url.endsWith(QLatin1Char('/')))
                url.chop(1);
            session_.restBaseUrl = url;
        } catch (const Error&) {
        }
        break;
    }
    const std::vector<XmlElement> listUrls = description.elementsByTagName(XCersUrls::actionListTag);
    if (listUrls.empty())
        throw Error(QCoreApplication::translate("zappit::DeviceConnector",
                                                "The device description names no X-CERS action list."));
    const QString actionListUrl = listUrls.front().firstChildText();
    // A short breather for the device between its two documents.
    QThread::msleep(10);
    const XmlDocument actionList = get(actionListUrl).xml();
    return XCersUrls::baseUrlFromActionList(actionList, actionListUrl);
}

void DeviceConnector::formClientIdentity() {
    // The MAC remembered in zappit.ini is read as any MAC is; one that is none is looked up again as
    // an empty one is, never put into the registration query as it stands.
    session_.macAddress = DeviceMac::normalised(session_.macAddress).value_or(QString());
    if (session_.macAddress.isEmpty()) {
        try {
            DevicePlatform& platform = session_.platform();
            if (const std::optional<QString> address = platform.localAddress())
                session_.macAddress = platform.macLookup(*address).value_or(QString());
        } catch (const Error&) {
            session_.macAddress.clear();
        }
    }
    const ClientIdentity identity = ClientIdentity::fromMac(session_.macAddress);
    session_.clientId = identity.id;
    session_.clientName = identity.name;
}

DeviceConnector::Outcome DeviceConnector::registerClient() {
    try {
        const QString first =
            XCersUrls::firstRegistrationUrl(session_.baseUrl, session_.clientName, session_.clientId);
        // Register mode 3: the device shows a PIN and answers 401 until the same request carries it.
        if (get(first, session_.credentialHeaders(first)).status == 401) {
            // The PIN goes only where a cookie or key would: a list that names another host than
            // the description's, or a host off this computer's networks, is not paired with.
            if (!session_.mayReceiveCredentials(first))
                return Outcome::NotRegistered;
            const auto attempt = [&](const QByteArray& authorization) {
                HttpHeaders headers = session_.credentialHeaders(first);
                headers.append({QByteArrayLiteral("Authorization"), authorization});
                return get(first, headers).status;
            };
            switch (pinPrompt_ ? tryPins(userPinPrompt(), attempt) : PinOutcome::Cancelled) {
            case PinOutcome::Accepted:
                break;
            case PinOutcome::Cancelled:
            case PinOutcome::Rejected:
                return Outcome::NotPaired;
            case PinOutcome::Failed:
                return Outcome::NotRegistered;
            }
        }
        const QString second =
            XCersUrls::secondRegistrationUrl(session_.baseUrl, session_.clientName, session_.clientId);
        get(second, session_.credentialHeaders(second));
        return Outcome::Registered;
    } catch (const Error&) {
        return Outcome::NotRegistered;
    }
}

void DeviceConnector::learnDeviceMac() {
    if (!session_.wolMac.isEmpty() || !readDocuments_ || !registered_)
        return;
    askDeviceMac();
}

bool DeviceConnector::connectedForMac() const {
    return registered_;
}

void DeviceConnector::askDeviceMac() {
    if (!session_.wolMac.isEmpty() || !session_.hasIrccService())
        return;
    try {
        if (session_.hasRestCommandList()) {
            session_.wolMac = restDeviceMac().value_or(QString());
            return;
        }
        if (session_.baseUrl.isEmpty())
            return;
        const HttpResponse answer =
            session_.xcersGet(session_.baseUrl + QStringLiteral("/getSystemInformation"));
        if (answer.status == 200)
            session_.wolMac = DeviceMac::fromSystemInformation(answer.xml()).value_or(QString());
    } catch (const Error&) {
        // Without it the device cannot be woken from standby; nothing else depends on it.
    }
}

// Devices without X-CERS tell their MAC over REST: in the Wake-on-LAN function's entry, or else in
// their system information.
std::optional<QString> DeviceConnector::restDeviceMac() const {
    const HttpResponse functions = session_.restPost(
        QStringLiteral("system"), RestAnswers::request(QStringLiteral("getSystemSupportedFunction"), 1));
    if (functions.status == 200) {
        if (std::optional<QString> mac = DeviceMac::fromSupportedFunctions(functions.body))
            return mac;
    }
    const HttpResponse information = session_.restPost(
        QStringLiteral("system"), RestAnswers::request(QStringLiteral("getSystemInformation"), 1));
    if (information.status == 200)
        return DeviceMac::fromRestSystemInformation(information.body);
    return std::nullopt;
}

} // namespace zappit
