/*
 * Sends GET and POST requests to devices through curl and turns every transfer failure into an
 * Error with a message for the user. get and post build a Request and hand it to send. When a
 * credential header is present, send follows each redirect itself so that credentials are dropped
 * once the origin changes; otherwise curl follows redirects within one perform call. perform sets
 * up a fresh easy handle for each call, collects the body under the size cap and the Set-Cookie
 * values of the last answer, and refuses an encoded body.
 */
#include "core/platform/http/http_client.h"

#include "core/platform/http/curl_easy.h"
#include "core/platform/error.h"

#include <QCoreApplication>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace zappit {

namespace {

// The message is picked by cause. An overflowing body is checked first, because curl then reports
// only a write or file-size error. Then the curl code decides. detail is curl's error buffer, or
// its generic text when that buffer is empty.
QString failureText(CURL* curl, CURLcode code, const QString& url, const HttpLimits& limits,
                    const CappedBody& transfer, const char* detail) {
    if (transfer.tooLarge)
        return QCoreApplication::translate("zappit::HttpClient", "Answer from %1 is larger than %2 bytes")
            .arg(url, QString::number(limits.maxResponseBytes));
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT: {
        // Name the bound that actually ran out: a host that never accepts ends at the connect time-out.
        curl_off_t connectedAfter = 0;
        curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectedAfter);
        // CONNECT_TIME_T stays 0 when no connection was made, so the time-out is charged to the
        // connect bound; a value such as 40000 microseconds means the total bound ran out.
        const long bound = connectedAfter > 0 ? limits.totalTimeoutMs : limits.connectTimeoutMs;
        return QCoreApplication::translate("zappit::HttpClient", "Timed out after %1 ms requesting %2")
            .arg(QString::number(bound), url);
    }
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
        return QCoreApplication::translate("zappit::HttpClient", "Cannot connect to %1: %2")
            .arg(url, QString::fromUtf8(detail));
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return QCoreApplication::translate("zappit::HttpClient",
                                           "Cannot request %1: not an http:// or https:// URL")
            .arg(url);
    case CURLE_TOO_MANY_REDIRECTS:
        return QCoreApplication::translate("zappit::HttpClient", "Cannot request %1: too many redirects")
            .arg(url);
    default:
        return QCoreApplication::translate("zappit::HttpClient", "Request to %1 failed: %2")
            .arg(url, QString::fromUtf8(detail));
    }
}

// What one hop sends; send changes url, body, headers and followRedirects between hops.
struct Request {
    QString url;
    std::optional<QByteArray> body; // none: GET
    QByteArray contentType;
    HttpHeaders headers;
    bool followRedirects = true;
};

struct Outcome {
    HttpResponse response;
    QString redirectUrl; // set when redirects are not followed and the answer is one
};

// Builds curl's header list, throwing when curl has no memory or when a caller's header could
// split the request.
CurlHeaderList headerLines(const Request& request) {
    CurlHeaderList headerList;
    const auto append = [&](const QByteArray& line) {
        if (!appendCurlHeader(headerList, line))
            throw Error(
                QCoreApplication::translate("zappit::HttpClient", "Cannot create an HTTP request for %1")
                    .arg(request.url));
    };
    if (request.body) {
        append("Content-Type: " + request.contentType);
        // "Expect: 100-continue" would cost a round trip that devices do not all answer.
        append("Expect:");
    }
    for (const auto& [name, value] : request.headers) {
        // A line break would end the header and let the rest pass as headers of its own.
        if (name.isEmpty() || name.contains('\r') || name.contains('\n') || name.contains(':') ||
            value.contains('\r') || value.contains('\n'))
            throw Error(
                QCoreApplication::translate("zappit::HttpClient", "Cannot request %1: invalid header %2")
                    .arg(request.url, QString::fromUtf8(name)));
        // An empty value would make curl drop the header; "Name;" sends it empty, as the device expects.
        append(value.isEmpty() ? name + ';' : name + ": " + value);
    }
    return headerList;
}

// Keeps at most 16 Set-Cookie values, each taken after the 11-byte prefix. Returning the full size
// tells curl every byte was taken, so the transfer goes on.
size_t collectSetCookie(char* data, size_t size, size_t count, void* user) {
    auto* cookies = static_cast<QList<QByteArray>*>(user);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    // Each answer of a redirect chain starts with its status line; only the last one's cookies count.
    if (line.startsWith("HTTP/"))
        cookies->clear();
    else if (line.size() > 11 && line.left(11).compare("Set-Cookie:", Qt::CaseInsensitive) == 0 &&
             cookies->size() < 16)
        cookies->append(line.mid(11).trimmed());
    return size * count;
}

Outcome perform(const Request& request, const HttpLimits& limits) {
    // A new handle for each request, freed by its deleter on every exit, a throw included.
    const CurlHandle curl = newCurlHandle();
    if (!curl)
        throw Error(QCoreApplication::translate("zappit::HttpClient", "Cannot create an HTTP request for %1")
                        .arg(request.url));
    // curl keeps only the pointer to this list, so it must live until curl_easy_perform returns,
    // as it does here.
    const CurlHeaderList headerList = headerLines(request);

    Outcome outcome;
    CappedBody transfer;
    char detail[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = request.url.toUtf8();
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
    if (request.body) {
        // curl does not copy POSTFIELDS; the bytes live in request, which outlasts the perform
        // call.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body->constData());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body->size()));
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());
    setDeviceRequestOptions(h, {limits.connectTimeoutMs, limits.totalTimeoutMs, limits.maxResponseBytes},
                            &transfer, detail);
    // A URL taken from a device document must not reach local files.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Redirects are followed as a browser's request object would, a few at most and never off the web.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, HttpClient::kMaxRedirects);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &collectSetCookie);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &outcome.response.setCookies);

    const CURLcode code = curl_easy_perform(h);
    // curl ends with FILESIZE_EXCEEDED when a Content-Length announces more than the cap, before
    // collect sees a byte; setting tooLarge gives that case the same message.
    if (code == CURLE_FILESIZE_EXCEEDED)
        transfer.tooLarge = true;
    if (code != CURLE_OK || transfer.tooLarge)
        throw Error(failureText(h, code, request.url, limits, transfer,
                                detail[0] ? detail : curl_easy_strerror(code)));

    if (const QByteArray encoding = answerContentEncoding(h); !encoding.isEmpty())
        throw Error(QCoreApplication::translate("zappit::HttpClient",
                                                "Answer from %1 is encoded (%2); only a plain answer is read")
                        .arg(request.url, QString::fromLatin1(encoding)));

    // The status is read only after a whole transfer; a 4xx or 5xx answer is returned, not thrown.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &outcome.response.status);
    outcome.response.body = std::move(transfer.bytes);
    char* effective = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        outcome.response.finalUrl = QString::fromUtf8(effective);
    // REDIRECT_URL is the Location curl would have followed; send takes the next hop from it.
    if (!request.followRedirects) {
        char* location = nullptr;
        if (curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
            outcome.redirectUrl = QString::fromUtf8(location);
    }
    return outcome;
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1String("https") ? 443 : 80) ==
               b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

// With credentials on board, each hop is taken by hand, so that they go only where they came from.
HttpResponse send(Request request, const HttpLimits& limits) {
    const bool credentials = std::any_of(request.headers.begin(), request.headers.end(), [](const auto& h) {
        return HttpClient::isCredentialHeader(h.first);
    });
    // Without credentials, curl follows redirects itself within one perform call.
    if (!credentials)
        return perform(request, limits).response;
    // Each perform now returns the 3xx answer itself, with its Location in redirectUrl.
    request.followRedirects = false;
    const QUrl origin(request.url);
    for (long hop = 0;; ++hop) {
        Outcome outcome = perform(request, limits);
        if (outcome.redirectUrl.isEmpty())
            return std::move(outcome.response);
        // hop counts the redirects already taken; once kMaxRedirects have been taken, a further
        // redirect fails.
        if (hop == HttpClient::kMaxRedirects)
            throw Error(
                QCoreApplication::translate("zappit::HttpClient", "Cannot request %1: too many redirects")
                    .arg(origin.toString()));
        // Once a hop leaves the origin, the credentials are gone for that hop and every later one,
        // even a hop back to the origin, since the removed headers are never restored.
        if (!sameOrigin(origin, QUrl(outcome.redirectUrl)))
            request.headers.removeIf([](const auto& h) { return HttpClient::isCredentialHeader(h.first); });
        // As curl does for 301 to 303: the body is not sent again to the new place.
        if (outcome.response.status != 307 && outcome.response.status != 308)
            request.body.reset();
        request.url = outcome.redirectUrl;
    }
}

} // namespace

// Names are compared without case, as HTTP header names are.
bool HttpClient::isCredentialHeader(const QByteArray& name) {
    for (const char* credential : {"Cookie", "Authorization", "X-Auth-PSK"})
        if (name.compare(credential, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// No body makes perform send a GET, and the empty content type is then not used.
HttpResponse HttpClient::get(const QString& url, const HttpHeaders& headers, const HttpLimits& limits) {
    return send({url, std::nullopt, {}, headers}, limits);
}

HttpResponse HttpClient::post(const QString& url, const QByteArray& body, const QByteArray& contentType,
                              const HttpHeaders& headers, const HttpLimits& limits) {
    return send({url, body, contentType, headers}, limits);
}

} // namespace zappit
