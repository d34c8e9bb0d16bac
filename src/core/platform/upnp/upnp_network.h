#pragma once

// GLib and GUPnP first: Qt's headers must not see their identifiers as keywords.
#include "core/platform/upnp/glib_ptr.h"
#include "core/platform/upnp/glib_worker.h"
#include "core/platform/upnp/soup_answer_cap.h"

#include <libgupnp/gupnp.h>

#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zappit {

// A device the control point has the description of, ready to be wrapped for the caller, who takes
// the proxy over and releases it on the worker thread.
struct UpnpDeviceRecord {
    GObjectPtr<GUPnPDeviceProxy> proxy;
    QString friendlyName;
    QString udn;
    QString location;
};

// The control point's hold on the network: the GUPnP contexts of the chosen interfaces, living on a
// worker thread of their own. The finder and every device and service it hands out share it, so it
// stays until the last of them is released.
class UpnpNetwork {
public:
    using Clock = std::chrono::steady_clock;

    // Restricts itself to the interface named by ZAPPIT_UPNP_INTERFACE when that is set (loopback
    // included), else follows every IPv4 interface that comes and goes. Throws Error when the named
    // interface cannot be used.
    static std::shared_ptr<UpnpNetwork> create();
    ~UpnpNetwork();
    UpnpNetwork(const UpnpNetwork&) = delete;
    UpnpNetwork& operator=(const UpnpNetwork&) = delete;

    GlibWorker& worker() { return worker_; }

    // Every device that answered a search for target, in order of answer. The search lasts the
    // fixed window, then waits (bounded) for the descriptions of the devices that answered.
    std::vector<UpnpDeviceRecord> searchAll(const QString& target);
    // The device with this UDN as soon as its description is in; no record when it did not answer
    // within the window or its description did not arrive in the bounded wait after.
    std::vector<UpnpDeviceRecord> searchOne(const QString& udn);
    // The same search, while the description at location (where the device was last seen) is fetched
    // at the same time: whichever gives a device with this UDN first ends the search. A description
    // naming another UDN is ignored, and the search goes on. fetch runs on a thread of its own and
    // returns the description's bytes, or nothing; it must end within a bound of its own, which the
    // network's destruction waits for.
    using DescriptionFetch = std::function<std::optional<QByteArray>(const QString& location)>;
    std::vector<UpnpDeviceRecord> searchOne(const QString& udn, const QString& location,
                                            DescriptionFetch fetch);
    // The root device of a description fetched from location, made as if a search had found it; no
    // record when the text is no device description or no network interface is up.
    std::optional<UpnpDeviceRecord> describedAt(const QString& location, const QByteArray& description);

    // How long a search listens for answers: GSSDP sends its M-SEARCH at 0, 0.5 and 1 s, and a device
    // may wait up to MX seconds before answering the last one.
    static constexpr unsigned kMxSeconds = 1;
    static constexpr std::chrono::milliseconds kSearchWindow{1000 + kMxSeconds * 1000 + 300};
    // The longest wait, after the window, for descriptions still being fetched.
    static constexpr std::chrono::milliseconds kDescriptionWait{3000};
    // Socket time-out of every HTTP exchange the control point makes (descriptions, actions).
    static constexpr unsigned kHttpTimeoutSeconds = 4;
    // The largest answer the control point reads (descriptions, SCPDs, action answers): far above
    // any device's documents, as the HTTP client's bound.
    static constexpr guint64 kMaxAnswerBytes = 8 * 1024 * 1024;

    // One running search; defined with the code that runs it.
    struct Search;

private:
    UpnpNetwork();

    void openInterface(const QByteArray& name);
    void openAllInterfaces();
    void addContext(GUPnPContext* context);
    void removeContext(GUPnPContext* context);
    void startSearch(const std::shared_ptr<Search>& search);
    void watch(Search& search, GUPnPContext* context);
    std::vector<UpnpDeviceRecord> stopSearch(const std::shared_ptr<Search>& search, bool onlyFirst);
    std::vector<UpnpDeviceRecord> run(const QString& target, bool onlyFirst);
    std::vector<UpnpDeviceRecord> run(const std::shared_ptr<Search>& search, bool onlyFirst);
    void offerFetched(const std::shared_ptr<Search>& search, const QString& location,
                      const QByteArray& description);
    bool waitForContext();
    std::optional<UpnpDeviceRecord> makeRecord(const QString& location, const QByteArray& description);

    static void onContextAvailable(GUPnPContextManager*, GUPnPContext* context, gpointer self);
    static void onContextUnavailable(GUPnPContextManager*, GUPnPContext* context, gpointer self);

    // Declared first so that it is destroyed last, after everything that lives on it.
    GlibWorker worker_;
    // Worker-thread state.
    GObjectPtr<GUPnPContextManager> manager_;
    std::vector<GObjectPtr<GUPnPContext>> contexts_;
    std::map<GUPnPContext*, std::unique_ptr<SoupAnswerCap>> caps_;
    std::vector<std::shared_ptr<Search>> searches_;
    // Fetches of remembered descriptions, which may outlast their search; joined on destruction.
    std::mutex fetchesMutex_;
    std::vector<std::thread> fetches_;
};

} // namespace zappit
