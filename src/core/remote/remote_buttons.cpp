/*
 * Maps each of the 50 spots on the remote picture to what a press does and what the spot is
 * called. Two tables share the spot index: kSlots gives the command slot, and kNames gives the
 * caption, marked for translation under the "RemoteButtons" context. at() checks the range,
 * handles the close button, swaps in the option-chosen slot for buttons 0 and 33, and decides
 * whether the button repeats. name() and description() follow the same index rules, and
 * description() is built on at().
 */
#include "core/remote/remote_buttons.h"

#include <QCoreApplication>

#include <array>

namespace zappit {
namespace {

using S = CommandSlot;

// Buttons 0, 1 and 33 depend on the options or close the window; their entries here are never read.
constexpr std::array<CommandSlot, RemoteButtons::kCount> kSlots = {
    S::Jump,  S::Jump,     S::VolumeUp, S::VolumeDown, S::ChannelUp,   S::ChannelDown, S::Mute,
    S::Audio, S::Teletext, S::Num0,     S::SubTitle,   S::Num7,        S::Num8,        S::Num9,
    S::Num4,  S::Num5,     S::Num6,     S::Num1,       S::Num2,        S::Num3,        S::Confirm,
    S::Down,  S::Up,       S::Left,     S::Right,      S::Home,        S::Return,      S::Options,
    S::EPG,   S::Display,  S::Analog,   S::Exit,       S::SceneSelect, S::AppliCast,   S::Wide,
    S::Stop,  S::Rec,      S::iManual,  S::Rewind,     S::Play,        S::Forward,     S::TrackID,
    S::Prev,  S::Pause,    S::Next,     S::Input,      S::Red,         S::Green,       S::Yellow,
    S::Blue,
};

// In spot order. Buttons 0 and 33 take theirs from the options (below).
constexpr std::array<const char*, RemoteButtons::kCount> kNames = {
    nullptr,
    QT_TRANSLATE_NOOP("RemoteButtons", "Close"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Volume up"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Volume down"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Channel up"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Channel down"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Mute"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Audio"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Teletext"),
    QT_TRANSLATE_NOOP("RemoteButtons", "0"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Subtitles"),
    QT_TRANSLATE_NOOP("RemoteButtons", "7"),
    QT_TRANSLATE_NOOP("RemoteButtons", "8"),
    QT_TRANSLATE_NOOP("RemoteButtons", "9"),
    QT_TRANSLATE_NOOP("RemoteButtons", "4"),
    QT_TRANSLATE_NOOP("RemoteButtons", "5"),
    QT_TRANSLATE_NOOP("RemoteButtons", "6"),
    QT_TRANSLATE_NOOP("RemoteButtons", "1"),
    QT_TRANSLATE_NOOP("RemoteButtons", "2"),
    QT_TRANSLATE_NOOP("RemoteButtons", "3"),
    QT_TRANSLATE_NOOP("RemoteButtons", "OK"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Down"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Up"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Left"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Right"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Home"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Return"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Options"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Guide"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Info"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Analog"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Exit"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Scene"),
    nullptr,
    QT_TRANSLATE_NOOP("RemoteButtons", "Wide"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Stop"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Record"),
    QT_TRANSLATE_NOOP("RemoteButtons", "i-Manual"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Rewind"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Play"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Forward"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Track ID"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Previous"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Pause"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Next"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Input"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Red"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Green"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Yellow"),
    QT_TRANSLATE_NOOP("RemoteButtons", "Blue"),
};

// Uses the same "RemoteButtons" context as every QT_TRANSLATE_NOOP marker, so the lookup finds the
// entries extracted from them; a different context would leave the captions untranslated.
QString translated(const char* text) {
    return QCoreApplication::translate("RemoteButtons", text);
}

// Only volume and the four arrows resend while held. Every other slot sends once per press,
// including the option-chosen Jump, SyncMenu, AppliCast and InternetVideo.
bool repeats(CommandSlot slot) {
    switch (slot) {
    case S::VolumeUp:
    case S::VolumeDown:
    case S::Up:
    case S::Down:
    case S::Left:
    case S::Right:
        return true;
    default:
        return false;
    }
}

} // namespace

RemoteButton RemoteButtons::at(qsizetype index, bool prevChannel, bool widgets) {
    // The check comes before the size_t cast: -1, meaning no button under the pointer, would
    // otherwise become a huge index. The default RemoteButton has Kind::None.
    if (index < 0 || index >= kCount)
        return {};
    // Close is handled before the table lookup, so kSlots[1] is never read; its slot stays the
    // default and repeats stays false.
    if (index == kCloseButton)
        return {RemoteButton::Kind::Close};
    // For example, index 2 reads VolumeUp and yields {Send, VolumeUp, true}, while index 0 with
    // prevChannel false becomes SyncMenu and yields {Send, SyncMenu, false}.
    CommandSlot slot = kSlots[size_t(index)];
    if (index == kPrevChannelButton)
        slot = prevChannelSlot(prevChannel);
    else if (index == kWidgetsButton)
        slot = widgetsSlot(widgets);
    // repeats is computed from the slot after the option swap, so the choice for buttons 0 and 33
    // decides it.
    return {RemoteButton::Kind::Send, slot, repeats(slot)};
}

QString RemoteButtons::name(qsizetype index, bool prevChannel, bool widgets) {
    if (index < 0 || index >= kCount)
        return {};
    // Buttons 0 and 33 are handled before the table, whose entries for them are nullptr; they are
    // never passed to translated().
    if (index == kPrevChannelButton)
        return prevChannel ? translated(QT_TRANSLATE_NOOP("RemoteButtons", "Previous channel"))
                           : translated(QT_TRANSLATE_NOOP("RemoteButtons", "Sync menu"));
    if (index == kWidgetsButton)
        return widgets ? translated(QT_TRANSLATE_NOOP("RemoteButtons", "Widgets"))
                       : translated(QT_TRANSLATE_NOOP("RemoteButtons", "Internet video"));
    // The caption can differ from the slot: index 20 gives "OK" while its slot is Confirm.
    return translated(kNames[size_t(index)]);
}

QString RemoteButtons::description(qsizetype index, bool prevChannel, bool widgets) {
    // Going through at() applies the same option, close and range rules as a press. Indices 1 and
    // -1 give an empty string, and index 33 with widgets false gives InternetVideo's name.
    const RemoteButton button = at(index, prevChannel, widgets);
    return button.kind == RemoteButton::Kind::Send ? CommandSlotTable::name(button.slot) : QString();
}

} // namespace zappit
