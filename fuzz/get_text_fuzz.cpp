// Feeds arbitrary bytes to the text input window's reading of the device's getText answer, through
// the same exchange the window uses, with a device that answers every request with the input.
#include "core/device/device_platform.h"
#include "core/device/device_session.h"
#include "core/device/device_text_exchange.h"

#include <cstdint>

namespace {

class AnsweringPlatform : public zappit::DevicePlatform {
public:
    std::shared_ptr<zappit::IUpnpDeviceFinder> createFinder() override { return nullptr; }
    zappit::HttpResponse httpGet(const QString&, const zappit::HttpHeaders&) override {
        return zappit::HttpResponse{200, answer, {}, {}};
    }
    zappit::HttpResponse httpPost(const QString&, const QByteArray&, const zappit::HttpHeaders&) override {
        return zappit::HttpResponse{200, answer, {}, {}};
    }
    std::optional<QString> localAddress() override { return std::nullopt; }
    std::optional<QString> macLookup(const QString&) override { return std::nullopt; }
    QByteArray answer;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AnsweringPlatform platform;
    platform.answer = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    zappit::DeviceSession session(platform);
    session.baseUrl = QStringLiteral("http://127.0.0.1/cers/api");
    zappit::DeviceTextExchange exchange(session, [](int) {});
    (void)exchange.fetch();
    return 0;
}
