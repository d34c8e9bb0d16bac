#pragma once

#include "core/app/start_mode.h"

namespace zappit {

// Carries out the REGSERVER or UNREGSERVER switch and returns the program's exit code: 0, or 1
// after the reason went to stderr.
int runServerRegistration(StartMode::Kind kind);

// A named remote that this start creates is registered at once, so that the bus can start it for
// zappitctl and the desktop lists it. A failure is told on stderr and the remote runs all the same.
void registerNewRemote();

} // namespace zappit
