#include "core/platform/upnp/upnp_network.h"

#include "core/platform/error.h"
#include "core/platform/upnp/upnp_context.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace zappit {

// One search: its control points (one per context) and what came back. The GUPnP callbacks fill it
// on the worker thread while the caller waits on its condition variable.
struct UpnpNetwork::Search {
    std::string target;
    std::vector<GObjectPtr<GUPnPControlPoint>> controlPoints; // worker thread only

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> answered;                             // UDNs in order of first answer
    std::map<std::string, GObjectPtr<GUPnPDeviceProxy>> described; // UDN -> proxy
    bool stopped = false;                                          // worker thread only

    bool allDescribed() const {
        return std::all_of(answered.begin(), answered.end(),
                           [this](const std::string& udn) { return described.count(udn) > 0; });
    }
};

namespace {

// "uuid:...::upnp:rootdevice" and "uuid:..." both name the device before the "::".
std::string udnOfUsn(const char* usn) {
    const std::string text = usn ? usn : "";
    return text.substr(0, text.find("::"));
}

void noteAnswer(std::vector<std::string>& answered, const std::string& udn) {
    if (std::find(answered.begin(), answered.end(), udn) == answered.end())
        answered.push_back(udn);
}

void onResourceAvailable(GSSDPResourceBrowser*, const char* usn, GList*, gpointer data) {
    auto* search = static_cast<UpnpNetwork::Search*>(data);
    {
        std::lock_guard lock(search->mutex);
        noteAnswer(search->answered, udnOfUsn(usn));
    }
    search->changed.notify_all();
}

void onDeviceProxyAvailable(GUPnPControlPoint*, GUPnPDeviceProxy* proxy, gpointer data) {
    auto* search = static_cast<UpnpNetwork::Search*>(data);
    const char* udnText = gupnp_device_info_get_udn(GUPNP_DEVICE_INFO(proxy));
    if (!udnText)
        return;
    const std::string udn = udnText;
    {
        std::lock_guard lock(search->mutex);
        // A device seen through two interfaces keeps the proxy that came first.
        if (!search->described.count(udn))
            search->described[udn] = refGObject(proxy);
        noteAnswer(search->answered, udn);
    }
    search->changed.notify_all();
}

UpnpDeviceRecord recordOf(GObjectPtr<GUPnPDeviceProxy> proxy) {
    GUPnPDeviceInfo* info = GUPNP_DEVICE_INFO(proxy.get());
    UpnpDeviceRecord record;
    record.friendlyName = takeGString(gupnp_device_info_get_friendly_name(info));
    record.udn = QString::fromUtf8(gupnp_device_info_get_udn(info));
    record.location = QString::fromUtf8(gupnp_device_info_get_location(info));
    record.proxy = std::move(proxy);
    return record;
}

// The first IPv4 address of the named interface: GUPnP would otherwise take whichever address comes
// first, which on loopback is often ::1, and the devices answer on IPv4.
GObjectPtr<GInetAddress> ipv4AddressOf(const QByteArray& interfaceName) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return nullptr;
    GObjectPtr<GInetAddress> address;
    for (ifaddrs* entry = list; entry && !address; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || interfaceName != entry->ifa_name)
            continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        address = adoptGObject(g_inet_address_new_from_bytes(reinterpret_cast<const guint8*>(&in->sin_addr),
                                                             G_SOCKET_FAMILY_IPV4));
    }
    freeifaddrs(list);
    return address;
}

xmlNode* childElement(xmlNode* parent, const char* name) {
    for (xmlNode* child = parent ? parent->children : nullptr; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && xmlStrcmp(child->name, BAD_CAST name) == 0)
            return child;
    return nullptr;
}

QByteArray childText(xmlNode* parent, const char* name) {
    xmlChar* text = xmlNodeGetContent(childElement(parent, name));
    const QByteArray result = QByteArray(reinterpret_cast<const char*>(text)).trimmed();
    xmlFree(text);
    return result;
}

} // namespace

UpnpNetwork::UpnpNetwork() = default;

std::shared_ptr<UpnpNetwork> UpnpNetwork::create() {
    std::shared_ptr<UpnpNetwork> network(new UpnpNetwork());
    const QByteArray interfaceName = qgetenv("ZAPPIT_UPNP_INTERFACE");
    network->worker_.invoke([&] {
        if (interfaceName.isEmpty())
            network->openAllInterfaces();
        else
            network->openInterface(interfaceName);
    });
    return network;
}

UpnpNetwork::~UpnpNetwork() {
    {
        std::lock_guard lock(fetchesMutex_);
        for (std::thread& fetch : fetches_)
            fetch.join();
    }
    worker_.invoke([this] {
        const auto running = searches_;
        for (const auto& search : running)
            stopSearch(search, false);
        if (manager_) {
            g_signal_handlers_disconnect_by_data(manager_.get(), this);
            manager_.reset();
        }
        caps_.clear();
        contexts_.clear();
    });
}

void UpnpNetwork::openInterface(const QByteArray& name) {
    const GObjectPtr<GInetAddress> address = ipv4AddressOf(name);
    if (!address)
        throw Error(
            QCoreApplication::translate(
                "zappit::UpnpNetwork", "Cannot use the network interface %1 for UPnP: it has no IPv4 address")
                .arg(QString::fromLocal8Bit(name)));
    GError* error = nullptr;
    const GObjectPtr<GUPnPContext> context = adoptGObject(openUpnpContext(name, address.get(), &error));
    const GErrorPtr failure(error);
    if (!context) {
        const QString reason =
            QString::fromUtf8(failure ? failure->message : "no port to listen on for HTTP");
        throw Error(QCoreApplication::translate("zappit::UpnpNetwork",
                                                "Cannot use the network interface %1 for UPnP: %2")
                        .arg(QString::fromLocal8Bit(name), reason));
    }
    addContext(context.get());
}

void UpnpNetwork::openAllInterfaces() {
    manager_ =
        adoptGObject(gupnp_context_manager_create_full(GSSDP_UDA_VERSION_1_0, G_SOCKET_FAMILY_IPV4, 0));
    g_signal_connect(manager_.get(), "context-available", G_CALLBACK(onContextAvailable), this);
    g_signal_connect(manager_.get(), "context-unavailable", G_CALLBACK(onContextUnavailable), this);
}

void UpnpNetwork::onContextAvailable(GUPnPContextManager*, GUPnPContext* context, gpointer self) {
    static_cast<UpnpNetwork*>(self)->addContext(context);
}

void UpnpNetwork::onContextUnavailable(GUPnPContextManager*, GUPnPContext* context, gpointer self) {
    static_cast<UpnpNetwork*>(self)->removeContext(context);
}

void UpnpNetwork::addContext(GUPnPContext* context) {
    // A device that accepts the connection and never answers must not hold a description or an
    // action for ever.
    SoupSession* session = gupnp_context_get_session(context);
    soup_session_set_timeout(session, kHttpTimeoutSeconds);
    // The devices sit on the LAN: a proxy between would only see, or lose, the requests, as with the
    // program's own HTTP client. Without a resolver the session also never loads GIO's proxy modules,
    // which read the desktop's settings over D-Bus on the worker thread, tens of milliseconds in a new
    // process, while the remembered description waits behind them to join the search.
    soup_session_set_proxy_resolver(session, nullptr);
    // Nor may one make the control point read more than any document could hold.
    caps_[context] = std::make_unique<SoupAnswerCap>(session, worker_.context(), kMaxAnswerBytes);
    contexts_.push_back(refGObject(context));
    // An interface that comes up during a search joins it.
    for (const auto& search : searches_)
        watch(*search, context);
}

void UpnpNetwork::removeContext(GUPnPContext* context) {
    const auto found = std::find_if(contexts_.begin(), contexts_.end(),
                                    [context](const auto& held) { return held.get() == context; });
    if (found == contexts_.end())
        return;
    caps_.erase(context);
    contexts_.erase(found);
}

void UpnpNetwork::watch(Search& search, GUPnPContext* context) {
    GObjectPtr<GUPnPControlPoint> controlPoint =
        adoptGObject(gupnp_control_point_new(context, search.target.c_str()));
    g_signal_connect(controlPoint.get(), "resource-available", G_CALLBACK(onResourceAvailable), &search);
    g_signal_connect(controlPoint.get(), "device-proxy-available", G_CALLBACK(onDeviceProxyAvailable),
                     &search);
    gssdp_resource_browser_set_mx(GSSDP_RESOURCE_BROWSER(controlPoint.get()), kMxSeconds);
    gssdp_resource_browser_set_active(GSSDP_RESOURCE_BROWSER(controlPoint.get()), TRUE);
    search.controlPoints.push_back(std::move(controlPoint));
}

void UpnpNetwork::startSearch(const std::shared_ptr<Search>& search) {
    searches_.push_back(search);
    for (const auto& context : contexts_)
        watch(*search, context.get());
}

std::vector<UpnpDeviceRecord> UpnpNetwork::stopSearch(const std::shared_ptr<Search>& search, bool onlyFirst) {
    for (const auto& controlPoint : search->controlPoints) {
        g_signal_handlers_disconnect_by_data(controlPoint.get(), search.get());
        gssdp_resource_browser_set_active(GSSDP_RESOURCE_BROWSER(controlPoint.get()), FALSE);
    }
    search->controlPoints.clear();
    search->stopped = true;
    searches_.erase(std::remove(searches_.begin(), searches_.end(), search), searches_.end());

    std::lock_guard lock(search->mutex);
    std::vector<UpnpDeviceRecord> records;
    for (const std::string& udn : search->answered) {
        const auto found = search->described.find(udn);
        if (found == search->described.end() || (onlyFirst && !records.empty()))
            continue;
        records.push_back(recordOf(std::move(found->second)));
        search->described.erase(found);
    }
    search->described.clear();
    return records;
}

std::vector<UpnpDeviceRecord> UpnpNetwork::run(const QString& target, bool onlyFirst) {
    auto search = std::make_shared<Search>();
    search->target = target.toStdString();
    return run(search, onlyFirst);
}

std::vector<UpnpDeviceRecord> UpnpNetwork::run(const std::shared_ptr<Search>& search, bool onlyFirst) {
    const Clock::time_point windowEnd = Clock::now() + kSearchWindow;
    const Clock::time_point descriptionEnd = windowEnd + kDescriptionWait;
    worker_.invoke([&] { startSearch(search); });
    {
        std::unique_lock lock(search->mutex);
        if (onlyFirst) {
            // Done at the first description; at the end of the window only if anybody answered.
            search->changed.wait_until(lock, windowEnd, [&] { return !search->described.empty(); });
            if (search->described.empty() && !search->answered.empty())
                search->changed.wait_until(lock, descriptionEnd, [&] { return !search->described.empty(); });
        } else {
            // GUPnP has no end of search: listen for the whole window, then for outstanding descriptions.
            search->changed.wait_until(lock, windowEnd, [] { return false; });
            search->changed.wait_until(lock, descriptionEnd, [&] { return search->allDescribed(); });
        }
    }
    return worker_.invoke([&] { return stopSearch(search, onlyFirst); });
}

std::optional<UpnpDeviceRecord> UpnpNetwork::describedAt(const QString& location,
                                                         const QByteArray& description) {
    if (!waitForContext())
        return std::nullopt;
    return worker_.invoke([&] { return makeRecord(location, description); });
}

bool UpnpNetwork::waitForContext() {
    // Interfaces followed by the context manager join a moment after the network was made.
    const Clock::time_point end = Clock::now() + std::chrono::seconds(1);
    while (!worker_.invoke([this] { return !contexts_.empty(); })) {
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::optional<UpnpDeviceRecord> UpnpNetwork::makeRecord(const QString& location,
                                                        const QByteArray& description) {
    const QByteArray url = location.toUtf8();
    xmlDoc* xml = xmlReadMemory(description.constData(), int(description.size()), url.constData(), nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!xml)
        return std::nullopt;
    const GObjectPtr<GUPnPXMLDoc> document = adoptGObject(gupnp_xml_doc_new(xml));
    xmlNode* root = xmlDocGetRootElement(xml);
    xmlNode* device = childElement(root, "device");
    const QByteArray udn = childText(device, "UDN");
    const QByteArray urlBase = childText(root, "URLBase");
    const std::unique_ptr<GUri, void (*)(GUri*)> base(
        g_uri_parse(urlBase.isEmpty() ? url.constData() : urlBase.constData(), G_URI_FLAGS_NONE, nullptr),
        g_uri_unref);
    if (!device || udn.isEmpty() || !base)
        return std::nullopt;
    // What GUPnP's control point makes for a device it found, from the same parts.
    return recordOf(adoptGObject(GUPNP_DEVICE_PROXY(
        g_object_new(GUPNP_TYPE_DEVICE_PROXY, "resource-factory", gupnp_resource_factory_get_default(),
                     "context", contexts_.front().get(), "location", url.constData(), "udn", udn.constData(),
                     "url-base", base.get(), "document", document.get(), "element", device, nullptr))));
}

std::vector<UpnpDeviceRecord> UpnpNetwork::searchOne(const QString& udn, const QString& location,
                                                     DescriptionFetch fetch) {
    auto search = std::make_shared<Search>();
    search->target = udn.toStdString();
    {
        std::lock_guard lock(fetchesMutex_);
        fetches_.emplace_back([this, search, location, fetch = std::move(fetch)] {
            const std::optional<QByteArray> description = fetch(location);
            if (description && waitForContext())
                worker_.invoke([&] { offerFetched(search, location, *description); });
        });
    }
    return run(search, true);
}

// On the worker thread, like the search's own answers: a device made from the fetched description
// joins the search as if the search had found it, unless the search is over or it is another device.
void UpnpNetwork::offerFetched(const std::shared_ptr<Search>& search, const QString& location,
                               const QByteArray& description) {
    std::optional<UpnpDeviceRecord> record = makeRecord(location, description);
    if (!record || search->stopped ||
        record->udn.compare(QString::fromStdString(search->target), Qt::CaseInsensitive) != 0)
        return;
    const std::string udn = record->udn.toStdString();
    {
        std::lock_guard lock(search->mutex);
        if (!search->described.count(udn))
            search->described[udn] = std::move(record->proxy);
        noteAnswer(search->answered, udn);
    }
    search->changed.notify_all();
}

std::vector<UpnpDeviceRecord> UpnpNetwork::searchAll(const QString& target) {
    return run(target, false);
}

std::vector<UpnpDeviceRecord> UpnpNetwork::searchOne(const QString& udn) {
    return run(udn, true);
}

} // namespace zappit
