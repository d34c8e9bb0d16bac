#include "device/device_connector.h"

#include "device/client_identity.h"
#include "device/device_mac.h"
#include "device/x_cers_urls.h"

#include <QThread>

namespace zappit {

DeviceConnector::DeviceConnector(DeviceSession& session, TextSink warn, TextSink showFriendlyName)
    : session_(session), warn_(std::move(warn)), showFriendlyName_(std::move(showFriendlyName)) {}

DeviceConnector::Outcome DeviceConnector::connectDevice() {
    if (!findDevice()) {
        warn_(cannotFindDevice);
        return Outcome::NoDevice;
    }
    takeIrccService();
    if (!findBaseUrl()) {
        warn_(cannotGetXCersUrl);
        return Outcome::NoBaseUrl;
    }
    formClientIdentity();
    if (!registerClient()) {
        warn_(cannotRegister);
        return Outcome::NotRegistered;
    }
    registered_ = true;
    return Outcome::Registered;
}

bool DeviceConnector::findDevice() {
    try {
        session_.finder = session_.platform().createFinder();
        // An empty UDN can name no device; asking the network for it would only cost the wait.
        session_.device = session_.deviceUdn.isEmpty() || !session_.finder
                              ? nullptr
                              : session_.finder->findByUdn(session_.deviceUdn);
        if (!session_.device)
            session_.device = findAtLocation();
        if (!session_.device)
            return false;
        showFriendlyName_(session_.device->friendlyName());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::shared_ptr<IUpnpDevice> DeviceConnector::findAtLocation() {
    // A device the search cannot reach (another subnet) is asked at the address the user gave, and
    // taken only if it is still the same device: an address may have passed to another one.
    if (session_.location.isEmpty() || session_.deviceUdn.isEmpty() || !session_.finder)
        return nullptr;
    std::shared_ptr<IUpnpDevice> device = session_.finder->findByLocation(session_.location);
    if (device && device->uniqueDeviceName().compare(session_.deviceUdn.trimmed(), Qt::CaseInsensitive) == 0)
        return device;
    return nullptr;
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
        warn_(cannotTakeIrccService);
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
        readDocuments_ = true;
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
    DevicePlatform& platform = session_.platform();
    const XmlDocument description = platform.httpGet(session_.documentUrl, {}).xml();
    const std::vector<XmlElement> listUrls = description.elementsByTagName(XCersUrls::actionListTag);
    if (listUrls.empty())
        throw Error(QStringLiteral("The device description names no X-CERS action list."));
    const QString actionListUrl = listUrls.front().firstChildText();
    // A short breather for the device between its two documents.
    QThread::msleep(10);
    const XmlDocument actionList = platform.httpGet(actionListUrl, {}).xml();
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
        DevicePlatform& platform = session_.platform();
        platform.httpGet(
            XCersUrls::firstRegistrationUrl(session_.baseUrl, session_.clientName, session_.clientId), {});
        platform.httpGet(
            XCersUrls::secondRegistrationUrl(session_.baseUrl, session_.clientName, session_.clientId), {});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void DeviceConnector::learnDeviceMac() {
    if (!session_.wolMac.isEmpty() || !readDocuments_ || !registered_)
        return;
    try {
        const HttpResponse answer =
            session_.xcersGet(session_.baseUrl + QStringLiteral("/getSystemInformation"));
        if (answer.status == 200)
            session_.wolMac = DeviceMac::fromSystemInformation(answer.xml()).value_or(QString());
    } catch (const std::exception&) {
        // Without it the device cannot be woken from standby; nothing else depends on it.
    }
}

} // namespace zappit
