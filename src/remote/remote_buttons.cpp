/*
 * Maps a remote-window button index to what pressing it does. A fixed table gives each index a
 * command slot, three indices are special-cased (the close button, and two whose slot follows the
 * options passed in), and volume and arrow slots are marked to repeat while held.
 */
#include "remote/remote_buttons.h"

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

// Only these six slots repeat while the button is held down.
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

// An index outside 0 to kCount - 1 yields a default-constructed RemoteButton.
RemoteButton RemoteButtons::at(qsizetype index, bool prevChannel, bool widgets) {
    if (index < 0 || index >= kCount)
        return {};
    if (index == kCloseButton)
        return {RemoteButton::Kind::Close};
    CommandSlot slot = kSlots[size_t(index)];
    if (index == kPrevChannelButton)
        slot = prevChannelSlot(prevChannel);
    else if (index == kWidgetsButton)
        slot = widgetsSlot(widgets);
    return {RemoteButton::Kind::Send, slot, repeats(slot)};
}

} // namespace zappit
