#include "platform/http_client.h"

#include "platform/curl_easy.h"
#include "platform/error.h"

namespace zappit {

namespace {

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
    const CurlHandle curl = newCurlHandle();
    if (!curl)
        throw Error(QStringLiteral("Cannot create an HTTP request for %1").arg(url));

    CurlHeaderList headerList;
    for (const auto& [name, value] : headers) {
        // A line break would end the header and let the rest pass as headers of its own.
        if (name.isEmpty() || name.contains('\r') || name.contains('\n') || name.contains(':') ||
            value.contains('\r') || value.contains('\n'))
            throw Error(
                QStringLiteral("Cannot request %1: invalid header %2").arg(url, QString::fromUtf8(name)));
        // An empty value would make curl drop the header; "Name;" sends it empty, as the device expects.
        const QByteArray line = value.isEmpty() ? name + ';' : name + ": " + value;
        if (!appendCurlHeader(headerList, line))
            throw Error(QStringLiteral("Cannot create an HTTP request for %1").arg(url));
    }

    CappedBody transfer;
    char detail[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = url.toUtf8();
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());
    setDeviceRequestOptions(h, {limits.connectTimeoutMs, limits.totalTimeoutMs, limits.maxResponseBytes},
                            &transfer, detail);
    // A URL taken from a device document must not reach local files.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Redirects are followed as a browser's request object would, a few at most and never off the web.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 3L);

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
