#pragma once

#include "core/commands/command_slot.h"

#include <QString>
#include <QtGlobal>

namespace zappit {

// What a press on one of the remote picture's buttons does.
struct RemoteButton {
    enum class Kind { None, Send, Close };
    Kind kind = Kind::None;
    // The slot whose active code a Send button sends.
    CommandSlot slot = CommandSlot::Analog;
    // Keeps resending while the left button is held.
    bool repeats = false;

    bool operator==(const RemoteButton&) const = default;
};

// The remote's 50 buttons, by the index of their spot in the picture.
class RemoteButtons {
public:
    static constexpr qsizetype kCount = 50;
    static constexpr qsizetype kPrevChannelButton = 0;
    static constexpr qsizetype kCloseButton = 1;
    static constexpr qsizetype kWidgetsButton = 33;

    // The action of the button at index under the two options of the context menu; Kind::None for an
    // index outside the table (-1: no button under the pointer).
    static RemoteButton at(qsizetype index, bool prevChannel, bool widgets);
    // Button 0, the "Prev.Chan" label and Backspace share this slot.
    static CommandSlot prevChannelSlot(bool prevChannel) {
        return prevChannel ? CommandSlot::Jump : CommandSlot::SyncMenu;
    }
    static CommandSlot widgetsSlot(bool widgets) {
        return widgets ? CommandSlot::AppliCast : CommandSlot::InternetVideo;
    }

    // What a screen reader calls the button: the caption a person reads on the picture, written out
    // ("Volume up", "1"). Buttons 0 and 33 are named by the option that picks their slot. Empty
    // outside the table.
    static QString name(qsizetype index, bool prevChannel, bool widgets);
    // The name of the slot the button sends, as the command editor lists it; empty for the close
    // button and outside the table.
    static QString description(qsizetype index, bool prevChannel, bool widgets);
};

} // namespace zappit
