#pragma once

#include "app/start_mode.h"

namespace zappit {

// Carries out the REGSERVER or UNREGSERVER switch; the program ends right after it with exit code 0.
void runServerRegistration(StartMode::Kind kind);

} // namespace zappit
