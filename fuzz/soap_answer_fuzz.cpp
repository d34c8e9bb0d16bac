// Feeds arbitrary bytes to the reader of a device's answer to X_SendIRCC. The first byte picks the
// HTTP status (200, 500 or another); the rest is the body. Every outcome is a return or a UpnpError.
#include "core/platform/error.h"
#include "core/platform/upnp/soap_action.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    long status = 200;
    if (size > 0) {
        status = data[0] % 3 == 0 ? 200 : data[0] % 3 == 1 ? 500 : long(data[0]) * 4;
        ++data;
        --size;
    }
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        zappit::SoapActionClient::readAnswer(QStringLiteral("X_SendIRCC"), status, body);
    } catch (const zappit::UpnpError& error) {
        (void)error.text();
    }
    return 0;
}
