#pragma once

#include "core/platform/http/xml_document.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace zappit {

// Bounds on one request, so that a device that never answers, or answers without end, costs a few
// seconds at most.
struct HttpLimits {
    long connectTimeoutMs = 3000;
    long totalTimeoutMs = 8000;
    qint64 maxResponseBytes = 8 * 1024 * 1024;
};

struct HttpResponse {
    long status = 0;
    QByteArray body;
    // The final answer's Set-Cookie header values, as sent.
    QList<QByteArray> setCookies;
    // Where the final answer came from, after any redirect; empty when the platform does not tell.
    QString finalUrl;
    // The body parsed as XML: an empty document when it is not XML (an error page, for instance).
    XmlDocument xml() const { return XmlDocument::parse(body); }
};

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// Blocking HTTP GET and POST. Any answer, whatever its status, is a response; only a request that
// cannot be made or answered at all (bad URL, no connection, time-out, answer over the size cap) throws
// Error with a clear text. Credential headers (Cookie, Authorization, X-Auth-PSK) follow a redirect only
// to the same scheme, host and port; a redirect elsewhere goes without them.
class HttpClient {
public:
    static HttpResponse get(const QString& url, const HttpHeaders& headers = {},
                            const HttpLimits& limits = {});
    static HttpResponse post(const QString& url, const QByteArray& body, const QByteArray& contentType,
                             const HttpHeaders& headers = {}, const HttpLimits& limits = {});

    static bool isCredentialHeader(const QByteArray& name);
    static constexpr long kMaxRedirects = 3;
};

} // namespace zappit
