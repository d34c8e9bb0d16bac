#include "platform/http_client.h"

#include "platform/capped_body.h"
#include "platform/error.h"

#include <curl/curl.h>

#include <memory>

namespace zappit {

namespace {

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

QString failureText(CURL* curl, CURLcode code, const QString& url, const HttpLimits& limits,
                    const CappedBody& transfer, const char* detail) {
    if (transfer.tooLarge)
        return QStringLiteral("Answer from %1 is larger than %2 bytes").arg(url).arg(limits.maxResponseBytes);
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT: {
        // Name the bound that actually ran out: a host that never accepts ends at the connect time-out.
        curl_off_t connectedAfter = 0;
        curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectedAfter);
        const long bound = connectedAfter > 0 ? limits.totalTimeoutMs : limits.connectTimeoutMs;
        return QStringLiteral("Timed out after %1 ms requesting %2").arg(bound).arg(url);
    }
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Cannot connect to %1: %2").arg(url, QString::fromUtf8(detail));
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("Cannot request %1: not an http:// or https:// URL").arg(url);
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("Cannot request %1: too many redirects").arg(url);
    default:
        return QStringLiteral("Request to %1 failed: %2").arg(url, QString::fromUtf8(detail));
    }
}

} // namespace

HttpResponse HttpClient::get(const QString& url, const HttpHeaders& headers, const HttpLimits& limits) {
    initCurlOnce();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw Error(QStringLiteral("Cannot create an HTTP request for %1").arg(url));

    std::unique_ptr<curl_slist, SlistDeleter> headerList;
    for (const auto& [name, value] : headers) {
        // A line break would end the header and let the rest pass as headers of its own.
        if (name.isEmpty() || name.contains('\r') || name.contains('\n') || name.contains(':') ||
            value.contains('\r') || value.contains('\n'))
            throw Error(
                QStringLiteral("Cannot request %1: invalid header %2").arg(url, QString::fromUtf8(name)));
        // An empty value would make curl drop the header; "Name;" sends it empty, as the device expects.
        const QByteArray line = value.isEmpty() ? name + ';' : name + ": " + value;
        curl_slist* extended = curl_slist_append(headerList.get(), line.constData());
        if (!extended)
            throw Error(QStringLiteral("Cannot create an HTTP request for %1").arg(url));
        (void)headerList.release();
        headerList.reset(extended);
    }

    CappedBody transfer;
    transfer.maxBytes = limits.maxResponseBytes;
    char detail[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = url.toUtf8();
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());
    // The device sits on the LAN, and a URL taken from a device document must not reach local files.
    curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Redirects are followed as a browser's request object would, a few at most and never off the web.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxResponseBytes));
    // Signals are no use for time-outs in a program with several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &CappedBody::collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail);

    const CURLcode code = curl_easy_perform(h);
    if (code == CURLE_FILESIZE_EXCEEDED)
        transfer.tooLarge = true;
    if (code != CURLE_OK || transfer.tooLarge)
        throw Error(
            failureText(h, code, url, limits, transfer, detail[0] ? detail : curl_easy_strerror(code)));

    HttpResponse response;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(transfer.bytes);
    return response;
}

} // namespace zappit
