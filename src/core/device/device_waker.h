#pragma once

#include "core/device/device_connector.h"
#include "core/device/device_session.h"
#include "core/platform/network/wake_on_lan.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace zappit {

// How a wake ended. failure is empty once the device is connected and registered, else it says why;
// connection tells how far connecting got (NoDevice when the device never answered).
struct WakeResult {
    DeviceConnector::Outcome connection = DeviceConnector::Outcome::NoDevice;
    QString failure;
};

// Brings a device in standby back: sends the Wake-on-LAN packet for its MAC, then looks it up again
// on a thread of its own until it answers, the time runs out or the user cancels, so the window
// stays usable meanwhile. It only finds the device; connecting it is the caller's.
class DeviceWaker : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kDefaultLimit{30};

    // The port is ZAPPIT_WOL_PORT when set, else the usual 9.
    explicit DeviceWaker(DeviceSession& session, QObject* parent = nullptr);
    ~DeviceWaker() override;
    DeviceWaker(const DeviceWaker&) = delete;
    DeviceWaker& operator=(const DeviceWaker&) = delete;

    // Whether the session knows the device's MAC, so there is something to wake.
    static bool canWake(const DeviceSession& session);
    // Where the packet goes: every broadcast address of this computer's interfaces, the device's last
    // known address when it is a literal IPv4 address on one of their networks, and the user's
    // broadcast address. No name is looked up.
    QStringList destinations() const;
    // Where this computer's networks come from; the system's interfaces unless a test says otherwise.
    using NetworkSource = std::function<QList<WakeOnLan::LocalNetwork>()>;
    void setNetworkSource(NetworkSource source) { networks_ = std::move(source); }
    quint16 port() const { return port_; }
    void setLimit(std::chrono::milliseconds limit) { limit_ = limit; }

    // Sends the packet and starts looking for the device. False, with nothing sent, when the MAC is
    // unknown or a wake is already running.
    bool start();
    // The lookup under way finishes in the background; nothing is reported for it.
    void cancel();
    bool isRunning() const { return running_; }

Q_SIGNALS:
    // Once a second while looking: the seconds left.
    void progress(int secondsLeft);
    // The device answers again.
    void found();
    // Cancelled, or the time ran out.
    void gaveUp(bool cancelled);

private:
    void lookUp(QString udn, QString location, QByteArray packet, QStringList destinations,
                std::chrono::steady_clock::time_point end);
    void finish();
    void sendPacket(const QByteArray& packet, const QStringList& destinations) const;

    DeviceSession& session_;
    quint16 port_;
    std::chrono::milliseconds limit_ = kDefaultLimit;
    NetworkSource networks_ = &WakeOnLan::localNetworks;
    bool running_ = false;
    std::chrono::steady_clock::time_point end_;
    QTimer ticker_;
    std::shared_ptr<std::atomic<bool>> cancelled_;
    std::thread thread_;
};

} // namespace zappit
