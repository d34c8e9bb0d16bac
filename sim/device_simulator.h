#pragma once

#include "device_authorisation.h"
#include "device_profile.h"
#include "device_state.h"
#include "http_answer.h"
#include "request_log.h"
#include "simulator_options.h"

#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace zappit::sim {

class DeviceDocuments;
class IrccControl;
class ScalarWebApi;
struct JsonRpcCall;
class SsdpResponder;
class WakeListener;
struct SsdpSearch;

// A fake Sony device on this machine: SSDP, its UPnP description and IRCC service, and its X-CERS
// actions, answering as the captured devices do. Every request it receives goes to its log.
class DeviceSimulator {
public:
    explicit DeviceSimulator(SimulatorOptions options);
    ~DeviceSimulator();
    DeviceSimulator(const DeviceSimulator&) = delete;
    DeviceSimulator& operator=(const DeviceSimulator&) = delete;

    // Throws std::runtime_error when it cannot listen. A device started off only takes its HTTP port
    // (refusing connections) and listens for Wake-on-LAN until a packet for its MAC arrives.
    void start();
    void stop(); // releases requests held by never-answer, sends SSDP byebye

    quint16 wolPort() const; // where a device started off listens for its packet

    // As a magic packet must carry it: 30-52-cb-cc-16-ee.

    QString macAddress() const { return mac_; }
    bool isAwake() const; // HTTP and SSDP are up

    quint16 port() const { return port_; }
    QString udn() const;
    QString friendlyName() const;
    QString origin() const; // http://host:port
    QString descriptionUrl() const;
    QString actionListUrl() const;
    QString baseUrl() const;     // where the X-CERS actions live, without a trailing "/"
    QString controlUrl() const;  // the IRCC service's control URL
    QString restBaseUrl() const; // the REST service's base, without a trailing "/"; empty when none
    AuthMode authMode() const { return auth_.mode(); }

    DeviceState state() const;
    void setTextField(std::optional<QString> text);
    void setFaults(SimulatorFaults faults);
    SimulatorFaults faults() const;
    // Every cookie handed out stops working, as after the device's own expiry or a reset.
    void expireCookies() { auth_.expireCookies(); }
    // The device forgets its paired clients (and their cookies), as after "Remove all devices".
    void forgetClients() { auth_.forgetClients(); }
    std::vector<LoggedRequest> requests() const { return log_.entries(); }
    void clearRequests() { log_.clear(); }

private:
    struct Incoming {
        QString method;
        QString path;
        QString query;
        QByteArray body;
        QString soapAction;
        Credentials credentials;
    };

    void handle(const httplib::Request& req, httplib::Response& res);
    HttpAnswer holdOrAnswer(const Incoming& in, LoggedRequest& entry);
    HttpAnswer answer(const Incoming& in);
    HttpAnswer xcersAction(const QString& action, const QString& query, const Credentials& credentials);
    HttpAnswer registerClient(const QString& query, const Credentials& credentials);
    HttpAnswer irccAnswer(const Incoming& in);
    bool irccAllowed(const Credentials& credentials) const;
    // True when this X_SendIRCC comes after the quiet spell that --idle-drop-s names; it also starts a
    // new spell.
    bool idleDropDue();
    HttpAnswer restAnswer(const Incoming& in);
    HttpAnswer actRegister(const JsonRpcCall& call, const Credentials& credentials);
    HttpAnswer sendText(const QString& query);
    bool waitUnlessStopping(std::chrono::milliseconds duration); // false when stopping
    void logSearch(const SsdpSearch& search);
    void startServing();
    void stopServing();
    void reservePort();
    void onWakeDatagram(const QByteArray& datagram, const QString& sender);

    SimulatorOptions options_;
    DeviceProfile profile_;
    QElapsedTimer clock_;
    RequestLog log_;
    quint16 port_ = 0;
    std::unique_ptr<httplib::Server> server_;
    std::unique_ptr<DeviceDocuments> documents_;
    std::unique_ptr<IrccControl> ircc_;
    std::unique_ptr<ScalarWebApi> rest_;
    DeviceAuthorisation auth_;
    std::unique_ptr<SsdpResponder> ssdp_;
    std::thread serverThread_;
    QString mac_;           // normalised to 30-52-cb-cc-16-ee, for matching magic packets
    int reservedPort_ = -1; // the HTTP port's socket while off: bound, not listening, so refusing
    std::unique_ptr<WakeListener> wake_;
    std::thread wakeThread_;
    bool waking_ = false;            // guarded by mutex_
    std::atomic<bool> awake_{false}; // serving HTTP and SSDP

    mutable std::mutex mutex_; // guards state_, options_.faults and stopping_
    std::condition_variable stopped_;
    bool stopping_ = false;
    DeviceState state_;
    qint64 lastIrccMs_ = 0; // when the last X_SendIRCC arrived, or the device came up
};

} // namespace zappit::sim
