/*
 * Feeds curl's write callback into a bounded buffer and runs curl's global set-up once per
 * process.
 */
#include "core/platform/http/capped_body.h"

#include <curl/curl.h>

#include <mutex>

namespace zappit {

void CappedBody::clear() {
    bytes.clear();
    tooLarge = false;
}

size_t CappedBody::collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<CappedBody*>(user);
    const size_t received = size * count;
    // A chunk that would pass maxBytes is refused whole, and nothing of it is kept.
    if (body->bytes.size() + qint64(received) > body->maxBytes) {
        body->tooLarge = true;
        return 0; // makes curl stop with CURLE_WRITE_ERROR
    }
    body->bytes.append(data, qsizetype(received));
    return received;
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace zappit
