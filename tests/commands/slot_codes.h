#pragma once

#include "commands/command_slots.h"

#include <QStringList>

// The 52 codes of a slot table in row order, so a test compares a whole set in one assertion.
inline QStringList activeCodes(const zappit::CommandSlots& slots) {
    QStringList codes;
    for (int i = 0; i < zappit::CommandSlotTable::kSlotCount; ++i)
        codes.append(slots.activeCode(zappit::CommandSlotTable::slotAt(i)));
    return codes;
}

inline QStringList workingCodes(const zappit::CommandSlots& slots) {
    QStringList codes;
    for (int i = 0; i < zappit::CommandSlotTable::kSlotCount; ++i)
        codes.append(slots.workingCode(zappit::CommandSlotTable::slotAt(i)));
    return codes;
}

inline QStringList defaultCodes() {
    QStringList codes;
    for (int i = 0; i < zappit::CommandSlotTable::kSlotCount; ++i)
        codes.append(zappit::CommandSlotTable::defaultCode(zappit::CommandSlotTable::slotAt(i)));
    return codes;
}
