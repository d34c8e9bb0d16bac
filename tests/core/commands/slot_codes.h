#pragma once

#include "core/commands/command_slots.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>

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

// A slot and the code a set must give it, written out by hand from the set's source document.
struct ExpectedSlotCode {
    zappit::CommandSlot slot;
    const char* code;
};

// Checks a handful of slots of a filled table and how many of the 52 were left to the marker "-".
inline void ExpectSetFills(const QStringList& codes, std::initializer_list<ExpectedSlotCode> expected,
                           qsizetype markers) {
    ASSERT_EQ(codes.size(), zappit::CommandSlotTable::kSlotCount);
    for (const ExpectedSlotCode& e : expected)
        EXPECT_EQ(codes.at(zappit::CommandSlotTable::index(e.slot)), QLatin1StringView(e.code))
            << zappit::CommandSlotTable::name(e.slot).toStdString();
    EXPECT_EQ(codes.count(QStringLiteral("-")), markers);
}
