#pragma once

#include "app/start_mode.h"

namespace zappit {

// Carries out the REGSERVER or UNREGSERVER switch and returns the program's exit code: 0, or 1
// after the reason went to stderr.
int runServerRegistration(StartMode::Kind kind);

} // namespace zappit
