#pragma once

#include "core/platform/http/http_client.h"
#include "core/platform/upnp/upnp.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>
#include <mutex>

namespace zappit {

// Sends the actions of one UPnP service as SOAP requests to its control URL, from the calling thread,
// on one connection kept alive between calls: a remote's presses come in bursts, and a new connection
// (and a hop to another thread) for each would cost several times the request itself.
class SoapActionClient {
public:
    // The longest an action may take, connection included.
    static constexpr std::chrono::milliseconds kDefaultDeadline{5000};
    // An action's answer is a few hundred bytes; anything near this is not one.
    static constexpr qint64 kDefaultMaxAnswerBytes = 64 * 1024;

    SoapActionClient(QString controlUrl, QString serviceType,
                     std::chrono::milliseconds deadline = kDefaultDeadline,
                     qint64 maxAnswerBytes = kDefaultMaxAnswerBytes);
    ~SoapActionClient();
    SoapActionClient(const SoapActionClient&) = delete;
    SoapActionClient& operator=(const SoapActionClient&) = delete;

    const QString& controlUrl() const { return controlUrl_; }

    // Invokes the action with text arguments in order and blocks until the device has answered or the
    // deadline ran out; headers go with the request as they stand. Throws UpnpError: the device's code
    // and text for a UPnP fault, RefusedError for HTTP 401 and 403, code 0 for anything else.
    void invoke(const QString& action, const UpnpArguments& in, const HttpHeaders& headers = {});
    // The same within `deadline`, when that is shorter than the client's own.
    void invoke(const QString& action, const UpnpArguments& in, const HttpHeaders& headers,
                std::chrono::milliseconds deadline);

    // Reads the device's answer to the action: returns for a SOAP response, throws UpnpError with the
    // device's code and text for a UPnP fault, code 0 for anything else.
    static void readAnswer(const QString& action, long status, const QByteArray& body);

    // The request body for this action, each argument escaped.
    static QByteArray envelope(const QString& serviceType, const QString& action, const UpnpArguments& in);

private:
    struct Handle;

    QString controlUrl_;
    QString serviceType_;
    QByteArray url_;
    std::chrono::milliseconds deadline_;
    qint64 maxAnswerBytes_;
    // UI and automation share one thread today; the lock keeps the handle sound should that change.
    std::mutex mutex_;
    std::unique_ptr<Handle> handle_;
};

} // namespace zappit
