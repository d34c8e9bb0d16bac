#pragma once

#include <QByteArray>

#include <cstddef>

namespace zappit {

// Collects an HTTP answer's body from curl up to a bound: a device that answers far more than any of
// its documents or SOAP answers could hold is cut off instead of filling memory.
struct CappedBody {
    QByteArray bytes;
    qint64 maxBytes = 0;
    bool tooLarge = false;

    void clear();

    // A CURLOPT_WRITEFUNCTION; `user` is the CappedBody given as CURLOPT_WRITEDATA.
    static size_t collect(char* data, size_t size, size_t count, void* user);
};

// curl's global set-up, once for the whole program, before the first handle is made.
void initCurlOnce();

} // namespace zappit
