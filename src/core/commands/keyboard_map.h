#pragma once

#include "core/commands/command_slot.h"

#include <QString>
#include <QtCore/qnamespace.h>

#include <chrono>
#include <functional>
#include <optional>

class QKeyEvent;

namespace zappit {

class CommandSlots;

// What the keyboard map needs to know of a key-down.
struct KeyStroke {
    int key = 0;                          // Qt::Key
    Qt::KeyboardModifiers modifiers = {}; // only Qt::KeypadModifier is looked at
    quint32 nativeScanCode = 0;           // XKB keycode on X11 and Wayland, 0 where unknown
    quint32 nativeVirtualKey = 0;         // X keysym on X11 and Wayland, 0 where unknown
    bool autoRepeat = false;              // a key-down of a key held down

    static KeyStroke fromEvent(const QKeyEvent& event);
};

// The fixed map from keys of the main window to command slots. Keys are matched as physical keys
// whatever Shift, Ctrl or Alt are down, and those three are keys of the map themselves: Shift+5
// sends Options for the Shift key-down and Num5 for the 5. The digits are those of the main
// keyboard, not the keypad; the Windows key is the left one only.
//
// The key event is never consumed: after handleKeyPress the caller passes it on to the focused
// control as usual.
class KeyboardMap {
public:
    // Sends an IRCC code to the device; throws Error on failure, also when no device is connected.
    using Sender = std::function<void(const QString& code)>;
    // Blocks the calling thread for the given time.
    using Pause = std::function<void(std::chrono::milliseconds)>;

    // Limits how fast a held key repeats its command.
    static constexpr std::chrono::milliseconds kKeyPause{125};
    // Delete sends this fixed code, which belongs to no slot.
    static constexpr const char* kDeleteCode = "AAAAAQAAAAEAAAAVAw==";

    // slots must outlive the map.
    KeyboardMap(const CommandSlots& slots, Sender sender, Pause pause);

    // The "Prev. Channel" option: Backspace sends Jump while it is on, SyncMenu while it is off.
    void setPrevChannel(bool on) { prevChannel_ = on; }
    bool prevChannel() const { return prevChannel_; }

    // The code a key would send now (its slot's active code, whatever it holds), or nothing for a
    // key outside the map.
    std::optional<QString> codeFor(const KeyStroke& key) const;

    // One key-down, auto-repeated ones included: sends the mapped code once, then pauses kKeyPause
    // whether the key was mapped or not. A failed send is swallowed and costs no pause, and the
    // auto-repeats of that key send nothing until it is pressed afresh: each would wait for the
    // silent device again. Returns whether a code was sent.
    bool handleKeyPress(const KeyStroke& key);
    // A send that was answered later failed: the auto-repeats of `key` send nothing until it is
    // pressed afresh, as when the send fails at once.
    void sendFailed(int key) { failedKey_ = key; }

private:
    std::optional<CommandSlot> slotFor(const KeyStroke& key) const;

    const CommandSlots& slots_;
    Sender sender_;
    Pause pause_;
    bool prevChannel_ = false;
    // The held key whose send failed; 0 for none.
    int failedKey_ = 0;
};

} // namespace zappit
