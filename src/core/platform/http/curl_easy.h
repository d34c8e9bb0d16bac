#pragma once

#include "core/platform/http/capped_body.h"

#include <QByteArray>

#include <curl/curl.h>

#include <memory>

namespace zappit {

struct CurlEasyCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlHandle = std::unique_ptr<CURL, CurlEasyCleanup>;

struct CurlSlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlHeaderList = std::unique_ptr<curl_slist, CurlSlistFree>;

// A new easy handle, curl's global set-up done first; empty when curl cannot make one.
CurlHandle newCurlHandle();

// Appends one header line; false, with the list unchanged, when curl has no memory for it.
bool appendCurlHeader(CurlHeaderList& list, const QByteArray& line);

// What every request to a device shares, whichever client makes it.
struct DeviceRequestBounds {
    long connectTimeoutMs = 0;
    long totalTimeoutMs = 0;
    qint64 maxResponseBytes = 0;
};

// Sets the options every request to a device carries: no proxy, the bounds, the capped body and the
// error text buffer (of CURL_ERROR_SIZE bytes). Protocols and redirects are each client's own.
void setDeviceRequestOptions(CURL* curl, const DeviceRequestBounds& bounds, CappedBody* body,
                             char* errorText);

// The Content-Encoding of the answer curl read last, empty when it is plain (none, or identity). No
// handle asks for an encoding (CURLOPT_ACCEPT_ENCODING stays unset), so curl inflates nothing and
// the body cap counts every byte that is held; an answer a device encoded all the same is refused
// by its client rather than taken for the document.
QByteArray answerContentEncoding(CURL* curl);

} // namespace zappit
