// Feeds arbitrary bytes to the query encoding: the result holds only characters that stand for
// themselves in a query, and decodes back to the input up to its first zero byte.
#include "core/device/query_encoding.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray encoded = zappit::encodeQueryValue(bytes);
    for (const char c : encoded) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           std::strchr("!$'()*-.@_+%", c) != nullptr;
        if (!plain || c == '\0')
            std::abort();
    }
    QByteArray spaced = encoded;
    spaced.replace('+', ' ');
    const qsizetype zero = bytes.indexOf('\0');
    if (QByteArray::fromPercentEncoding(spaced) != (zero < 0 ? bytes : bytes.left(zero)))
        std::abort();
    // The text form is the same bytes' encoding.
    const QString text = QString::fromUtf8(bytes.left(zero < 0 ? bytes.size() : zero));
    if (zappit::encodeQueryValue(text) != QString::fromLatin1(zappit::encodeQueryValue(text.toUtf8())))
        std::abort();
    return 0;
}
