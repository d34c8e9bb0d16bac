// Feeds arbitrary bytes to the readers of a device's answers about power, inputs and apps. Whatever they
// make of it must be sound: lists within their cap, every choice named and with a URI, names on one
// line within their length, a power status that is one of the two words.
#include "core/device/rest_control_answers.h"
#include "core/platform/error.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

void checkChoices(const std::vector<zappit::RestChoice>& choices) {
    if (qsizetype(choices.size()) > zappit::RestControlAnswers::kMaxChoices)
        std::abort();
    for (const auto& choice : choices) {
        if (choice.name.isEmpty() || choice.uri.isEmpty() ||
            choice.name.size() > zappit::RestControlAnswers::kMaxNameLength || choice.name.contains(u'\n') ||
            choice.name.contains(u'\r'))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const long status : {200L, 403L}) {
        try {
            checkChoices(zappit::RestControlAnswers::inputs(status, bytes));
        } catch (const zappit::Error&) {
        }
        try {
            checkChoices(zappit::RestControlAnswers::apps(status, bytes));
        } catch (const zappit::Error&) {
        }
        try {
            const QString power = zappit::RestControlAnswers::powerStatus(status, bytes);
            if (power != QLatin1String("active") && power != QLatin1String("standby"))
                std::abort();
        } catch (const zappit::Error&) {
        }
    }
    return 0;
}
