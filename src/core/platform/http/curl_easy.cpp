#include "core/platform/http/curl_easy.h"

namespace zappit {

CurlHandle newCurlHandle() {
    initCurlOnce();
    return CurlHandle(curl_easy_init());
}

bool appendCurlHeader(CurlHeaderList& list, const QByteArray& line) {
    curl_slist* extended = curl_slist_append(list.get(), line.constData());
    if (!extended)
        return false;
    // curl_slist_append returns the head it was given, or a new one when the list was empty.
    (void)list.release();
    list.reset(extended);
    return true;
}

void setDeviceRequestOptions(CURL* curl, const DeviceRequestBounds& bounds, CappedBody* body,
                             char* errorText) {
    // The device sits on the LAN: a proxy between would only see, or lose, the request.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, bounds.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, bounds.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(bounds.maxResponseBytes));
    // Signals are no use for time-outs in a program with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    body->maxBytes = bounds.maxResponseBytes;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CappedBody::collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
}

QByteArray answerContentEncoding(CURL* curl) {
    QByteArray encodings;
    curl_header* header = nullptr;
    for (size_t index = 0;
         curl_easy_header(curl, "Content-Encoding", index, CURLH_HEADER, -1, &header) == CURLHE_OK; ++index) {
        const QByteArray value = QByteArray(header->value).trimmed();
        if (!value.isEmpty() && value.compare("identity", Qt::CaseInsensitive) != 0)
            encodings += (encodings.isEmpty() ? "" : ", ") + value;
        if (index + 1 >= header->amount)
            break;
    }
    // Enough to name it in a message; the rest is the device's to keep.
    return encodings.left(64);
}

} // namespace zappit
