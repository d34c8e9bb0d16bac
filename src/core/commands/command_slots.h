#pragma once

#include "core/commands/command_slot.h"

#include <QString>
#include <QStringList>

#include <array>

namespace zappit {

// The codes of the 52 command slots, in two copies. The active code is what the remote sends; the
// working code is what the command editor shows and edits, what the commands files store and what
// automation's GetIRCC reports. The main window owns one instance for the whole run and lends it to
// the editor (which changes the working codes) and to automation (which reads them).
class CommandSlots {
public:
    // Every slot holds its built-in default in both copies.
    CommandSlots();

    QString activeCode(CommandSlot slot) const { return active_[CommandSlotTable::index(slot)]; }
    QString workingCode(CommandSlot slot) const { return working_[CommandSlotTable::index(slot)]; }
    void setWorkingCode(CommandSlot slot, const QString& code) {
        working_[CommandSlotTable::index(slot)] = code;
    }

    // Start-up: both copies from the built-in defaults, then each group from its commands file when
    // that file exists. A file that exists but cannot be read leaves its group at the defaults; the
    // other group is still loaded, then Error ("Cannot open file <path>") is thrown.
    void load();

    // The editor becomes visible: working codes := active codes, dropping uncommitted edits. An
    // empty active code shows as a single space, except in a group's last row.
    void refreshWorkingCodes();

    // The editor's OK: active codes := working codes, then both commands files are written whole.
    // Each file is attempted even when the other fails; returns false with the reasons in *error
    // if either write failed, and the active codes keep their new values either way.
    bool commit(QString* error = nullptr);

    // The working code of the slot whose name equals `name` without regard to case, or "-".
    QString findCodeByName(const QString& name) const;

    // "commands1.dat" or "commands2.dat", and where it lives.
    static QString fileName(int group);
    static QString filePath(int group);

private:
    QStringList workingCodesOf(int group) const;
    void loadGroup(int group, const QStringList& codes);

    std::array<QString, CommandSlotTable::kSlotCount> active_;
    std::array<QString, CommandSlotTable::kSlotCount> working_;
};

} // namespace zappit
