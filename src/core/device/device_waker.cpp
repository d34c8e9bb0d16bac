#include "core/device/device_waker.h"

#include "core/platform/network/wake_on_lan.h"

#include <QUrl>

namespace zappit {

namespace {

// How long to wait between two looks when a look failed at once (nothing listening yet).
constexpr std::chrono::milliseconds kPause{500};

} // namespace

DeviceWaker::DeviceWaker(DeviceSession& session, QObject* parent)
    : QObject(parent), session_(session), port_(WakeOnLan::kDefaultPort) {
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("ZAPPIT_WOL_PORT", &ok);
    if (ok && port > 0 && port < 65536)
        port_ = quint16(port);
    ticker_.setInterval(1000);
    connect(&ticker_, &QTimer::timeout, this, [this] {
        const auto left =
            std::chrono::duration_cast<std::chrono::seconds>(end_ - std::chrono::steady_clock::now());
        Q_EMIT progress(int(std::max<qint64>(0, left.count())));
    });
}

DeviceWaker::~DeviceWaker() {
    if (cancelled_)
        *cancelled_ = true;
    if (thread_.joinable())
        thread_.join();
}

bool DeviceWaker::canWake(const DeviceSession& session) {
    return WakeOnLan::parseMac(session.wolMac).has_value();
}

QStringList DeviceWaker::destinations() const {
    QStringList lastAddresses;
    for (const QString& url : {session_.baseUrl, session_.location, session_.documentUrl})
        lastAddresses.append(QUrl(url).host());
    return WakeOnLan::destinations(networks_(), lastAddresses, session_.broadcastAddress);
}

bool DeviceWaker::start() {
    const auto mac = WakeOnLan::parseMac(session_.wolMac);
    if (!mac || running_)
        return false;
    if (thread_.joinable())
        thread_.join();
    const QByteArray packet = WakeOnLan::magicPacket(*mac);
    const QStringList targets = destinations();
    sendPacket(packet, targets);
    running_ = true;
    end_ = std::chrono::steady_clock::now() + limit_;
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
    thread_ =
        std::thread(&DeviceWaker::lookUp, this, session_.deviceUdn, session_.location, packet, targets, end_);
    ticker_.start();
    Q_EMIT progress(int(std::chrono::duration_cast<std::chrono::seconds>(limit_).count()));
    return true;
}

void DeviceWaker::sendPacket(const QByteArray& packet, const QStringList& destinations) const {
    try {
        WakeOnLan::send(packet, destinations, port_);
    } catch (const Error&) {
        // No socket now; the next round tries again, and the lookup runs all the same.
    }
}

void DeviceWaker::lookUp(QString udn, QString location, QByteArray packet, QStringList destinations,
                         std::chrono::steady_clock::time_point end) {
    const auto cancelled = cancelled_;
    bool answered = false;
    try {
        const std::shared_ptr<IUpnpDeviceFinder> finder = session_.platform().createFinder();
        bool first = true;
        while (!answered && !*cancelled && std::chrono::steady_clock::now() < end) {
            // A device may miss the first packet while its network side settles; one per round is cheap.
            if (!first)
                sendPacket(packet, destinations);
            first = false;
            const auto started = std::chrono::steady_clock::now();
            // Another device may answer at the old address by now: only the same UDN counts.
            answered = finder && finder->findRemembered(udn, location);
            if (!answered && std::chrono::steady_clock::now() - started < kPause)
                std::this_thread::sleep_for(kPause);
        }
    } catch (const Error&) {
        answered = false;
    } catch (const std::exception& fault) {
        // Nothing may leave this thread; a fault of the program is logged, and the device counts as
        // not found.
        qCritical("Zappit: looking for the device to wake failed: %s", fault.what());
        answered = false;
    }
    if (*cancelled)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, answered] {
            finish();
            if (answered)
                Q_EMIT found();
            else
                Q_EMIT gaveUp(false);
        },
        Qt::QueuedConnection);
}

void DeviceWaker::cancel() {
    if (!running_)
        return;
    *cancelled_ = true;
    finish();
    Q_EMIT gaveUp(true);
}

void DeviceWaker::finish() {
    running_ = false;
    ticker_.stop();
}

} // namespace zappit
