#pragma once

#include <netinet/in.h>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zappit::sim {

// What the device announces about itself over SSDP.
struct SsdpAdvertisement {
    QString udn; // "uuid:..."
    QString deviceType;
    QStringList serviceTypes;
    QString location;
    QString server;
    QString friendlyName;
};

// A search the responder received, for the device's request log.
struct SsdpSearch {
    QList<QPair<QString, QString>> headers;
    QString sender;
    int answers = 0;
};

// Answers M-SEARCH requests and sends NOTIFY alive/byebye on one interface. Several responders share
// port 1900 in one namespace; each sees every search and answers only for its own device.
class SsdpResponder {
public:
    // loopbackOnly: searches from anywhere but 127.0.0.0/8 are ignored, so nothing ever goes elsewhere.
    SsdpResponder(SsdpAdvertisement ad, QString interfaceAddress, bool loopbackOnly,
                  std::function<void(const SsdpSearch&)> onSearch);
    ~SsdpResponder();
    SsdpResponder(const SsdpResponder&) = delete;
    SsdpResponder& operator=(const SsdpResponder&) = delete;

    void start(); // throws std::runtime_error
    void stop();  // sends byebye
    void setServiceTypes(const QStringList& types);
    // Every search is answered after this long instead of a random delay within its MX; call before
    // start().
    void answerSearchesAfter(std::chrono::milliseconds delay) { fixedReplyDelay_ = delay; }

private:
    using Clock = std::chrono::steady_clock;
    struct PendingReply {
        Clock::time_point due;
        QByteArray datagram;
        sockaddr_in to;
    };

    void run();
    void handleDatagram(const QByteArray& datagram, const sockaddr_in& sender);
    void sendDue();
    QStringList targets() const;
    QByteArray reply(const QString& st) const;
    QByteArray notify(const QString& nt, bool alive) const;
    void sendNotifies(bool alive);

    SsdpAdvertisement ad_;
    QString interfaceAddress_;
    bool loopbackOnly_;
    std::function<void(const SsdpSearch&)> onSearch_;
    mutable std::mutex mutex_;
    int socket_ = -1;
    int wakeFd_ = -1;
    std::vector<PendingReply> pending_; // only touched by the responder's thread
    std::optional<std::chrono::milliseconds> fixedReplyDelay_;
    std::thread thread_;
};

} // namespace zappit::sim
