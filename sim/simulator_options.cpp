/*
 * Maps each SimulatorFault to its option name and back, through one table that also fixes the
 * order of allFaultNames.
 */
#include "simulator_options.h"

#include <array>
#include <utility>

namespace zappit::sim {

namespace {

// The array's size must equal the number of entries; a shorter list would leave value-initialised
// pairs with a null name.
const std::array<std::pair<SimulatorFault, const char*>, 8> kFaultNames{{
    {SimulatorFault::NoIrccService, "no-ircc-service"},
    {SimulatorFault::NoActionList, "no-action-list"},
    {SimulatorFault::RegisterMissing, "register-missing"},
    {SimulatorFault::RegisterNotFirst, "register-not-first"},
    {SimulatorFault::RegisterFails, "register-fails"},
    {SimulatorFault::MalformedXml, "malformed-xml"},
    {SimulatorFault::NeverAnswer, "never-answer"},
    {SimulatorFault::NoSsdp, "no-ssdp"},
}};

} // namespace

QString faultName(SimulatorFault fault) {
    for (const auto& [f, name] : kFaultNames)
        if (f == fault)
            return QString::fromLatin1(name);
    return {};
}

// Exact, case-sensitive match; an unknown name gives nullopt.
std::optional<SimulatorFault> faultNamed(const QString& name) {
    for (const auto& [f, n] : kFaultNames)
        if (name == QLatin1String(n))
            return f;
    return std::nullopt;
}

QStringList allFaultNames() {
    QStringList names;
    for (const auto& entry : kFaultNames)
        names << QString::fromLatin1(entry.second);
    return names;
}

} // namespace zappit::sim
