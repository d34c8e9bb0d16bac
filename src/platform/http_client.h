#pragma once

#include "platform/xml_document.h"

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
    // The body parsed as XML: an empty document when it is not XML (an error page, for instance).
    XmlDocument xml() const { return XmlDocument::parse(body); }
};

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// Blocking HTTP GET. Any answer, whatever its status, is a response; only a request that cannot be
// made or answered at all (bad URL, no connection, time-out, answer over the size cap) throws Error
// with a clear text.
class HttpClient {
public:
    static HttpResponse get(const QString& url, const HttpHeaders& headers = {},
                            const HttpLimits& limits = {});
};

} // namespace zappit
