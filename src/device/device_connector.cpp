#include "device/device_connector.h"

#include "device/client_identity.h"
#include "device/x_cers_urls.h"

#include <QThread>

namespace zappit {

DeviceConnector::DeviceConnector(DeviceSession& session, TextSink warn, TextSink showFriendlyName)
    : session_(session), warn_(std::move(warn)), showFriendlyName_(std::move(showFriendlyName)) {}

DeviceConnector::Outcome DeviceConnector::connectDevice() {
    deadline_.restart();
    progress(lookingForDevice);
    if (!findDevice()) {
        warn(cannotFindDevice);
        return Outcome::NoDevice;
    }
    takeIrccService();
    progress(readingDocuments);
    if (!findBaseUrl()) {
        warn(cannotGetXCersUrl);
        return Outcome::NoBaseUrl;
    }
    formClientIdentity();
    progress(registering);
    if (!registerClient()) {
        warn(cannotRegister);
        return Outcome::NotRegistered;
    }
    return Outcome::Registered;
}

void DeviceConnector::warn(const QString& text) {
    const Deadline::Pause userTime(deadline_);
    warn_(text);
}

void DeviceConnector::progress(const QString& text) const {
    if (progress_)
        progress_(text);
}

HttpResponse DeviceConnector::get(const QString& url) {
    return session_.platform().httpGetWithin(url, {}, deadline_.remaining());
}

bool DeviceConnector::findDevice() {
    try {
        session_.finder = session_.platform().createFinder();
        // An empty UDN can name no device; asking the network for it would only cost the wait. The
        // search comes first and its own bound is well within the deadline.
        session_.device = session_.deviceUdn.isEmpty() || !session_.finder
                              ? nullptr
                              : session_.finder->findByUdn(session_.deviceUdn);
        if (!session_.device)
            return false;
        showFriendlyName_(session_.device->friendlyName());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void DeviceConnector::takeIrccService() {
    // A device without the service must not keep the previous device's: commands would go there.
    session_.irccService.reset();
    try {
        session_.deviceServices = session_.device->services();
        session_.irccService = session_.device->serviceById(DeviceSession::irccServiceId);
    } catch (const std::exception&) {
    }
    if (!session_.irccService)
        warn(cannotTakeIrccService);
}

bool DeviceConnector::findBaseUrl() {
    try {
        session_.documentUrl = session_.device->documentUrl();
    } catch (const std::exception&) {
        session_.documentUrl.clear();
    }
    if (!session_.baseUrl.isEmpty())
        return true;
    try {
        session_.baseUrl = deriveBaseUrl();
        return true;
    } catch (const std::exception&) {
        // Left empty, so that the next connection reads the documents again instead of keeping a
        // half-derived URL for good.
        session_.baseUrl.clear();
        return false;
    }
}

QString DeviceConnector::deriveBaseUrl() {
    const XmlDocument description = get(session_.documentUrl).xml();
    const std::vector<XmlElement> listUrls = description.elementsByTagName(XCersUrls::actionListTag);
    if (listUrls.empty())
        throw Error(QStringLiteral("The device description names no X-CERS action list."));
    const QString actionListUrl = listUrls.front().firstChildText();
    // A short breather for the device between its two documents.
    QThread::msleep(10);
    const XmlDocument actionList = get(actionListUrl).xml();
    return XCersUrls::baseUrlFromActionList(actionList, actionListUrl);
}

void DeviceConnector::formClientIdentity() {
    if (session_.macAddress.isEmpty()) {
        try {
            DevicePlatform& platform = session_.platform();
            if (const std::optional<QString> address = platform.localAddress())
                session_.macAddress = platform.macLookup(*address).value_or(QString());
        } catch (const std::exception&) {
            session_.macAddress.clear();
        }
    }
    const ClientIdentity identity = ClientIdentity::fromMac(session_.macAddress);
    session_.clientId = identity.id;
    session_.clientName = identity.name;
}

bool DeviceConnector::registerClient() {
    try {
        get(XCersUrls::firstRegistrationUrl(session_.baseUrl, session_.clientName, session_.clientId));
        get(XCersUrls::secondRegistrationUrl(session_.baseUrl, session_.clientName, session_.clientId));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace zappit
