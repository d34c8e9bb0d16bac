/*
 * Registers or unregisters the automation server and writes an Error's text to stderr after
 * "Zappit:"; runServerRegistration turns the outcome into exit code 0 or 1, while
 * registerNewRemote only reports.
 */
#include "ui/app/server_registration.h"

#include "core/automation/service_registration.h"
#include "core/platform/error.h"

#include <cstdio>

namespace zappit {

int runServerRegistration(StartMode::Kind kind) {
    try {
        if (kind == StartMode::Kind::RegisterServer)
            registerServer();
        else if (kind == StartMode::Kind::UnregisterServer)
            unregisterServer();
        // Any other kind does nothing and also returns 0.
        return 0;
    } catch (const Error& error) {
        std::fprintf(stderr, "Zappit: %s\n", qPrintable(error.text()));
        return 1;
    }
}

void registerNewRemote() {
    try {
        registerServer();
    } catch (const Error& error) {
        std::fprintf(stderr, "Zappit: %s\n", qPrintable(error.text()));
    }
}

} // namespace zappit
