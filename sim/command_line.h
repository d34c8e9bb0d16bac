#pragma once

#include "simulator_options.h"

#include <QString>
#include <QStringList>

namespace zappit::sim {

// The zappit-devicesim command line.
struct CommandLine {
    SimulatorOptions options;
    int maxSeconds = 0; // 0: until SIGTERM or SIGINT
    bool help = false;
    QString helpText;

    // Throws std::runtime_error naming the bad option or value.
    static CommandLine parse(const QStringList& arguments);
};

} // namespace zappit::sim
