#include "app/server_registration.h"

namespace zappit {

void runServerRegistration(StartMode::Kind kind) {
    // Writing and removing the session bus service file belongs to the automation server, which
    // plugs in here.
    (void)kind;
}

} // namespace zappit
