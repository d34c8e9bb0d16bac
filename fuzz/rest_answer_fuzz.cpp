// Feeds arbitrary bytes to the readers of a device's REST answers: the command list, the Set-Cookie
// lines of a pairing answer and the viewer's indented form. Whatever they make of it must be sound:
// every command named and coded, and a cookie that goes back as one header line.
#include "core/device/rest_answers.h"
#include "core/platform/error.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const auto commands = zappit::RestAnswers::remoteControllerInfo(bytes);
        if (qsizetype(commands.size()) > zappit::RestAnswers::kMaxCommands)
            std::abort();
        for (const auto& command : commands)
            if (command.name.isEmpty() || command.value.isEmpty())
                std::abort();
    } catch (const zappit::Error&) {
        // Not a command list: an error for the caller, as intended.
    }
    if (const auto cookie = zappit::RestAnswers::authCookie(bytes.split('\n'))) {
        if (!cookie->value.startsWith(QLatin1String("auth=")) || cookie->value.contains(QLatin1Char('\r')) ||
            cookie->value.contains(QLatin1Char('\n')))
            std::abort();
    }
    (void)zappit::RestAnswers::pretty(bytes);
    return 0;
}
