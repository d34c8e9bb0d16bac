#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

namespace zappit::sim {

// The one part of a device in standby that still listens: a UDP port where Wake-on-LAN magic packets
// arrive. Every datagram is handed on with its sender; deciding whether it wakes the device is the
// caller's.
class WakeListener {
public:
    using Handler = std::function<void(const QByteArray& datagram, const QString& sender)>;

    WakeListener(QString address, quint16 port, Handler handler);
    ~WakeListener();
    WakeListener(const WakeListener&) = delete;
    WakeListener& operator=(const WakeListener&) = delete;

    void start(); // throws std::runtime_error when the port cannot be taken
    void stop();
    quint16 port() const { return port_; }

    // Whether the datagram holds a magic packet for this address (six 0xff, then it sixteen times).
    static bool isMagicPacketFor(const QByteArray& datagram, const QByteArray& mac);

private:
    void run();

    QString address_;
    quint16 port_;
    Handler handler_;
    int socket_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace zappit::sim
