#include "core/commands/command_slots.h"

#include "core/commands/commands_file.h"
#include "core/platform/error.h"
#include "core/app/program_paths.h"

namespace zappit {

namespace {

constexpr int kGroups[] = {1, 2};

} // namespace

CommandSlots::CommandSlots() {
    for (int i = 0; i < CommandSlotTable::kSlotCount; ++i)
        active_[i] = CommandSlotTable::defaultCode(CommandSlotTable::slotAt(i));
    working_ = active_;
}

void CommandSlots::load() {
    working_ = active_;
    // A group whose file cannot be read must not keep the other group from its own codes, or the
    // next OK would write the other group's defaults over a perfectly good file.
    QStringList failures;
    for (int group : kGroups) {
        try {
            if (const auto codes = CommandsFile::read(filePath(group), CommandSlotTable::rowCount(group)))
                loadGroup(group, *codes);
        } catch (const Error& error) {
            failures.append(error.text());
        }
    }
    if (!failures.isEmpty())
        throw Error(failures.join(QLatin1Char('\n')));
}

void CommandSlots::loadGroup(int group, const QStringList& codes) {
    for (int row = 0; row < CommandSlotTable::rowCount(group); ++row) {
        const int i = CommandSlotTable::index(CommandSlotTable::slotAt(group, row));
        // Rows past a short file's end are left empty, not at their defaults.
        working_[i] = row < codes.size() ? codes[row] : QString();
        active_[i] = working_[i];
    }
}

void CommandSlots::refreshWorkingCodes() {
    for (int group : kGroups) {
        const int lastRow = CommandSlotTable::rowCount(group) - 1;
        for (int row = 0; row <= lastRow; ++row) {
            const int i = CommandSlotTable::index(CommandSlotTable::slotAt(group, row));
            const bool blank = active_[i].isEmpty() && row != lastRow;
            working_[i] = blank ? QStringLiteral(" ") : active_[i];
        }
    }
}

bool CommandSlots::commit(QString* error) {
    active_ = working_;
    QStringList failures;
    for (int group : kGroups) {
        QString reason;
        if (!CommandsFile::write(filePath(group), workingCodesOf(group), &reason))
            failures.append(fileName(group) + QStringLiteral(": ") + reason);
    }
    if (error)
        *error = failures.join(QLatin1Char('\n'));
    return failures.isEmpty();
}

QString CommandSlots::findCodeByName(const QString& name) const {
    // Locale-independent case folding: slot names are ASCII, and a locale such as Turkish would
    // otherwise fold "I" so that "input" no longer finds Input.
    const QString wanted = name.toLower();
    for (int row = 0; row < CommandSlotTable::kGroup1Rows; ++row) {
        for (int group : kGroups) {
            if (row >= CommandSlotTable::rowCount(group))
                continue;
            const CommandSlot slot = CommandSlotTable::slotAt(group, row);
            if (CommandSlotTable::name(slot).toLower() == wanted)
                return workingCode(slot);
        }
    }
    return QStringLiteral("-");
}

QString CommandSlots::fileName(int group) {
    return group == 1 ? QStringLiteral("commands1.dat") : QStringLiteral("commands2.dat");
}

QString CommandSlots::filePath(int group) {
    return ProgramPaths::dataFile(fileName(group));
}

QStringList CommandSlots::workingCodesOf(int group) const {
    QStringList codes;
    for (int row = 0; row < CommandSlotTable::rowCount(group); ++row)
        codes.append(working_[CommandSlotTable::index(CommandSlotTable::slotAt(group, row))]);
    return codes;
}

} // namespace zappit
