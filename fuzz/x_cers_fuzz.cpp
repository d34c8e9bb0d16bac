// Feeds arbitrary bytes to the derivation of the X-CERS base URL: the first line is the action
// list's URL as the description named it, the rest the action list itself.
#include "core/device/x_cers_urls.h"
#include "core/platform/error.h"
#include "core/platform/http/xml_document.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lineEnd = bytes.indexOf('\n');
    const QString url = QString::fromUtf8(lineEnd < 0 ? bytes : bytes.left(lineEnd));
    const QByteArray list = lineEnd < 0 ? QByteArray() : bytes.mid(lineEnd + 1);
    (void)zappit::XCersUrls::cutBeforeLastSlash(url);
    try {
        const QString base = zappit::XCersUrls::baseUrlFromActionList(zappit::XmlDocument::parse(list), url);
        (void)zappit::XCersUrls::firstRegistrationUrl(base, QStringLiteral("Zappit_"), url);
        (void)zappit::XCersUrls::secondRegistrationUrl(base, url, QStringLiteral("quab:x"));
    } catch (const zappit::Error&) {
        // No register action: the connection reports it, as intended.
    }
    return 0;
}
