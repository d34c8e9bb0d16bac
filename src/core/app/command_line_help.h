#pragma once

#include <QString>

namespace zappit {

// What zappit prints for --version and --help.
QString versionText();
QString helpText();

} // namespace zappit
