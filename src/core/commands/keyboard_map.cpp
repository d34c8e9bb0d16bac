#include "core/commands/keyboard_map.h"

#include "core/commands/command_slots.h"
#include "core/platform/error.h"

#include <QKeyEvent>

namespace zappit {

namespace {

// XKB keycodes (evdev code + 8) of the main keyboard's digit row, 1 to 9 then 0, and of the left
// and right Windows keys. They name physical keys whatever the layout and the Shift state, where
// Qt::Key follows the produced character (Shift+5 is Key_Percent on a US layout, and the digit row
// of a French layout gives Key_Ampersand...).
constexpr quint32 kScanDigit1 = 10;
constexpr quint32 kScanDigit0 = 19;
constexpr quint32 kScanLeftWindows = 133;
constexpr quint32 kScanRightWindows = 134;
constexpr quint32 kKeysymSuperL = 0xffeb;
constexpr quint32 kKeysymSuperR = 0xffec;

// The same keycodes of the mapped letters' keys (the places of A, D, E, I, M, P, S and T on a US
// keyboard). On a layout of another script these keys give Cyrillic, Greek, Hebrew... letters, and Qt
// reports those letters; the key's place then tells which Latin letter it carries, as the keycaps
// of such keyboards show. A Latin layout's own letters are taken as they come (A is A on AZERTY).
struct LetterKey {
    quint32 scanCode;
    int key;
};
constexpr LetterKey kLetterKeys[] = {{38, Qt::Key_A}, {40, Qt::Key_D}, {26, Qt::Key_E}, {31, Qt::Key_I},
                                     {58, Qt::Key_M}, {33, Qt::Key_P}, {39, Qt::Key_S}, {28, Qt::Key_T}};

bool isLetterOfAnotherScript(int key) {
    // Qt's keys without a character start at 0x01000000, above every Unicode code point.
    if (key <= 0 || key > 0x10FFFF)
        return false;
    const auto character = char32_t(key);
    return QChar::isLetter(character) && QChar::script(character) != QChar::Script_Latin;
}

// The key as a Latin layout would report it.
int latinKey(const KeyStroke& key) {
    if (!isLetterOfAnotherScript(key.key))
        return key.key;
    for (const LetterKey& letter : kLetterKeys)
        if (letter.scanCode == key.nativeScanCode)
            return letter.key;
    return key.key;
}

std::optional<int> mainKeyboardDigit(const KeyStroke& key) {
    if (key.modifiers.testFlag(Qt::KeypadModifier))
        return std::nullopt;
    if (key.key >= Qt::Key_0 && key.key <= Qt::Key_9)
        return key.key - Qt::Key_0;
    if (key.nativeScanCode >= kScanDigit1 && key.nativeScanCode <= kScanDigit0)
        return key.nativeScanCode == kScanDigit0 ? 0 : int(key.nativeScanCode - kScanDigit1) + 1;
    return std::nullopt;
}

// Qt reports the Windows keys as Key_Super_L / Key_Super_R, or as Key_Meta for both when the
// keyboard maps Super to the Meta modifier; the keycode or keysym then tells left from right.
bool isLeftWindowsKey(const KeyStroke& key) {
    if (key.nativeScanCode == kScanLeftWindows)
        return true;
    if (key.nativeScanCode == kScanRightWindows || key.nativeVirtualKey == kKeysymSuperR)
        return false;
    return key.key == Qt::Key_Super_L || (key.key == Qt::Key_Meta && key.nativeVirtualKey == kKeysymSuperL);
}

std::optional<CommandSlot> slotForKey(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return CommandSlot::Confirm;
    case Qt::Key_Shift:
        return CommandSlot::Options;
    case Qt::Key_Control:
        return CommandSlot::Wide;
    case Qt::Key_Alt:
        return CommandSlot::Input;
    case Qt::Key_Escape:
        return CommandSlot::Return;
    case Qt::Key_Space:
        return CommandSlot::Home;
    case Qt::Key_PageUp:
        return CommandSlot::ChannelUp;
    case Qt::Key_PageDown:
        return CommandSlot::ChannelDown;
    case Qt::Key_End:
        return CommandSlot::VolumeDown;
    case Qt::Key_Home:
        return CommandSlot::VolumeUp;
    case Qt::Key_Left:
        return CommandSlot::Left;
    case Qt::Key_Up:
        return CommandSlot::Up;
    case Qt::Key_Right:
        return CommandSlot::Right;
    case Qt::Key_Down:
        return CommandSlot::Down;
    case Qt::Key_A:
        return CommandSlot::Audio;
    case Qt::Key_D:
        return CommandSlot::Analog;
    case Qt::Key_E:
        return CommandSlot::EPG;
    case Qt::Key_I:
        return CommandSlot::Display;
    case Qt::Key_M:
        return CommandSlot::Mute;
    case Qt::Key_P:
        return CommandSlot::PAP;
    case Qt::Key_S:
        return CommandSlot::SubTitle;
    case Qt::Key_T:
        return CommandSlot::Teletext;
    default:
        return std::nullopt;
    }
}

} // namespace

KeyStroke KeyStroke::fromEvent(const QKeyEvent& event) {
    return {event.key(), event.modifiers(), event.nativeScanCode(), event.nativeVirtualKey(),
            event.isAutoRepeat()};
}

KeyboardMap::KeyboardMap(const CommandSlots& slots, Sender sender, Pause pause)
    : slots_(slots), sender_(std::move(sender)), pause_(std::move(pause)) {}

std::optional<CommandSlot> KeyboardMap::slotFor(const KeyStroke& key) const {
    if (const auto digit = mainKeyboardDigit(key))
        return CommandSlotTable::slotAt(CommandSlotTable::index(CommandSlot::Num0) + *digit);
    if (isLeftWindowsKey(key))
        return CommandSlot::Options;
    if (key.key == Qt::Key_Backspace)
        return prevChannel_ ? CommandSlot::Jump : CommandSlot::SyncMenu;
    return slotForKey(latinKey(key));
}

std::optional<QString> KeyboardMap::codeFor(const KeyStroke& key) const {
    if (key.key == Qt::Key_Delete)
        return QString::fromLatin1(kDeleteCode);
    if (const auto slot = slotFor(key))
        return slots_.activeCode(*slot);
    return std::nullopt;
}

bool KeyboardMap::handleKeyPress(const KeyStroke& key) {
    if (key.autoRepeat && key.key == failedKey_ && failedKey_ != 0)
        return false;
    failedKey_ = 0;
    const std::optional<QString> code = codeFor(key);
    if (code) {
        try {
            sender_(*code);
        } catch (const Error&) {
            // A key press that fails is dropped without a word, and without the pause, so a
            // missing device does not make the keyboard sluggish.
            failedKey_ = key.key;
            return false;
        }
    }
    pause_(kKeyPause);
    return code.has_value();
}

} // namespace zappit
