/*
 * Tests for KeyboardMap, which finds the command slot for a key press and sends that slot's active
 * code through a callback. It then calls a pause callback with 125 ms. A KeyStroke carries the Qt
 * key, the modifiers, the native scan code and the keysym. Some keys are matched by scan code or
 * keysym instead of the Qt key, so layouts and other scripts resolve to fixed key places. The
 * fixture gives every slot a distinct active code "code:<slot name>" and logs each send and pause
 * in order, so a test reads which slot fired and when it paused.
 */
#include "core/commands/command_slots.h"
#include "core/commands/keyboard_map.h"
#include "core/platform/error.h"
#include "support/scoped_zappit_home.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using zappit::CommandSlot;
using zappit::CommandSlots;
using zappit::CommandSlotTable;
using zappit::KeyboardMap;
using zappit::KeyStroke;

// Every slot's active code is "code:<slot name>", so a sent code names the slot it came from.
class KeyboardMapTest : public testing::Test {
protected:
    // Working codes become active only on commit, and KeyboardMap sends active codes, so the
    // constructor must commit.
    KeyboardMapTest() {
        for (int i = 0; i < CommandSlotTable::kSlotCount; ++i) {
            const CommandSlot slot = CommandSlotTable::slotAt(i);
            slots.setWorkingCode(slot, "code:" + CommandSlotTable::name(slot));
        }
        EXPECT_TRUE(slots.commit());
    }

    // Sets one slot's working code and commits it, so it becomes the code that is sent.
    void setActive(CommandSlot slot, const QString& code) {
        slots.setWorkingCode(slot, code);
        EXPECT_TRUE(slots.commit());
    }

    ScopedZappitHome home;
    CommandSlots slots;
    // What happened, in order: "send <code>" and "pause <ms>".
    QStringList events;
    // When set, the send callback throws, like a send with no device reachable.
    bool failSends = false;
    // Declared after slots and events so both exist when map is built, and the lambdas write into
    // them through this.
    KeyboardMap map{
        slots,
        [this](const QString& code) {
            if (failSends)
                throw zappit::Error("no device");
            events.append("send " + code);
        },
        [this](std::chrono::milliseconds ms) { events.append(QStringLiteral("pause %1").arg(ms.count())); }};
};

// A scan code and keysym of 0 mean unknown, so only the Qt key and modifiers can decide.
KeyStroke key(int qtKey, Qt::KeyboardModifiers modifiers = {}, quint32 scanCode = 0, quint32 keysym = 0) {
    return {qtKey, modifiers, scanCode, keysym};
}

// One lookup: the stroke and the slot name it must give, or nullptr when no code may come back.
struct KeyCase {
    const char* what;
    KeyStroke stroke;
    const char* slot; // nullptr: not in the map
};

// value_or gives a readable failure when nothing maps. gtest builds the failure message only when
// the check fails, so the dereference at the false branch runs only when a code is present.
template <size_t N> void expectSlots(const KeyboardMap& map, const KeyCase (&cases)[N]) {
    for (const KeyCase& c : cases) {
        const std::optional<QString> code = map.codeFor(c.stroke);
        if (c.slot)
            EXPECT_EQ(code.value_or("(none)"), QString("code:") + c.slot) << c.what;
        else
            EXPECT_FALSE(code.has_value()) << c.what << " gave " << code->toStdString();
    }
}

// Shift+5 on a US layout arrives as Key_Percent, but scan code 14 still gives Num5. The French
// digit keys are found by scan codes 19 and 10. Left Super gives Options whether reported as Super
// or as Meta, by scan code 133 or keysym alone. Right Super, keypad digits, F5, B, AltGr and
// Insert give nothing.
TEST_F(KeyboardMapTest, MapsEachKeyToItsSlot) {
    const KeyCase cases[] = {
        {"Enter", key(Qt::Key_Return), "Confirm"},
        {"keypad Enter", key(Qt::Key_Enter, Qt::KeypadModifier), "Confirm"},
        {"Shift", key(Qt::Key_Shift), "Options"},
        {"Ctrl", key(Qt::Key_Control), "Wide"},
        {"Alt", key(Qt::Key_Alt), "Input"},
        {"Esc", key(Qt::Key_Escape), "Return"},
        {"Space", key(Qt::Key_Space), "Home"},
        {"Page Up", key(Qt::Key_PageUp), "ChannelUp"},
        {"Page Down", key(Qt::Key_PageDown), "ChannelDown"},
        {"End", key(Qt::Key_End), "VolumeDown"},
        {"Home", key(Qt::Key_Home), "VolumeUp"},
        {"Left", key(Qt::Key_Left), "Left"},
        {"Up", key(Qt::Key_Up), "Up"},
        {"Right", key(Qt::Key_Right), "Right"},
        {"Down", key(Qt::Key_Down), "Down"},
        {"0", key(Qt::Key_0), "Num0"},
        {"1", key(Qt::Key_1), "Num1"},
        {"9", key(Qt::Key_9), "Num9"},
        {"Shift+5 on a US layout", key(Qt::Key_Percent, Qt::ShiftModifier, 14), "Num5"},
        {"0 key of a French layout", key(Qt::Key_Agrave, {}, 19), "Num0"},
        {"1 key of a French layout", key(Qt::Key_Ampersand, {}, 10), "Num1"},
        {"A", key(Qt::Key_A), "Audio"},
        {"Shift+A", key(Qt::Key_A, Qt::ShiftModifier), "Audio"},
        {"D", key(Qt::Key_D), "Analog"},
        {"E", key(Qt::Key_E), "EPG"},
        {"I", key(Qt::Key_I), "Display"},
        {"M", key(Qt::Key_M), "Mute"},
        {"P", key(Qt::Key_P), "PAP"},
        {"S", key(Qt::Key_S), "SubTitle"},
        {"T", key(Qt::Key_T), "Teletext"},
        {"left Super", key(Qt::Key_Super_L, {}, 133, 0xffeb), "Options"},
        {"left Super reported as Meta", key(Qt::Key_Meta, Qt::MetaModifier, 133, 0xffeb), "Options"},
        {"left Super as Meta, keysym only", key(Qt::Key_Meta, {}, 0, 0xffeb), "Options"},
        {"right Super", key(Qt::Key_Super_R, {}, 134, 0xffec), nullptr},
        {"right Super reported as Meta", key(Qt::Key_Meta, Qt::MetaModifier, 134, 0xffec), nullptr},
        {"keypad 5", key(Qt::Key_5, Qt::KeypadModifier, 84), nullptr},
        {"keypad 0", key(Qt::Key_0, Qt::KeypadModifier, 90), nullptr},
        {"F5", key(Qt::Key_F5, {}, 71), nullptr},
        {"B", key(Qt::Key_B), nullptr},
        {"AltGr", key(Qt::Key_AltGr, {}, 108), nullptr},
        {"Insert", key(Qt::Key_Insert), nullptr},
    };
    expectSlots(map, cases);
}

// A letter outside the Latin script is found by its scan code at the US place, so without a scan
// code it maps to nothing. A Latin letter is found by the letter itself: the AZERTY A on the Q
// place gives Audio, while Q on the A place gives nothing.
TEST_F(KeyboardMapTest, LettersOfOtherScriptsCountByTheirKeysPlace) {
    // Qt reports a letter key as the upper-case letter it gives; the keycodes are the US places.
    const KeyCase cases[] = {
        {"Russian Ф, the A key", key(0x0424, {}, 38), "Audio"},
        {"Russian В, the D key", key(0x0412, {}, 40), "Analog"},
        {"Russian У, the E key", key(0x0423, {}, 26), "EPG"},
        {"Russian Ш, the I key", key(0x0428, {}, 31), "Display"},
        {"Russian Ь, the M key", key(0x042C, {}, 58), "Mute"},
        {"Russian З, the P key", key(0x0417, {}, 33), "PAP"},
        {"Russian Ы, the S key", key(0x042B, {}, 39), "SubTitle"},
        {"Russian Е, the T key", key(0x0415, {}, 28), "Teletext"},
        {"Shift+Russian Ф", key(0x0424, Qt::ShiftModifier, 38), "Audio"},
        {"Greek Α, the A key", key(0x0391, {}, 38), "Audio"},
        {"Hebrew ש, the A key", key(0x05E9, {}, 38), "Audio"},
        {"Russian И, the B key", key(0x0418, {}, 56), nullptr},
        {"Russian Ф, keycode unknown", key(0x0424), nullptr},
        // Latin layouts keep their letters: the letter decides, not the place.
        {"AZERTY A, the Q key", key(Qt::Key_A, {}, 24), "Audio"},
        {"AZERTY Q, the A key", key(Qt::Key_Q, {}, 38), nullptr},
        {"AZERTY comma, the M key", key(Qt::Key_Comma, {}, 58), nullptr},
        {"German Ö", key(Qt::Key_Odiaeresis, {}, 47), nullptr},
    };
    expectSlots(map, cases);
}

TEST_F(KeyboardMapTest, ShiftAnd5SendOptionsThenNum5EachWithItsPause) {
    // Shift alone maps to Options, so pressing it sends before the 5 is pressed, with scan code 50
    // and keysym 0xffe1 carried into the stroke.
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 50, 0xffe1, 0);
    // fromEvent takes the native scan code 14, and that is what resolves the "%" key to Num5.
    QKeyEvent five(QEvent::KeyPress, Qt::Key_Percent, Qt::ShiftModifier, 14, 0x25, 0, "%");
    EXPECT_TRUE(map.handleKeyPress(KeyStroke::fromEvent(shift)));
    EXPECT_TRUE(map.handleKeyPress(KeyStroke::fromEvent(five)));
    // Each send is followed by its own 125 ms pause, and the pause never comes before the send.
    EXPECT_EQ(events, QStringList({"send code:Options", "pause 125", "send code:Num5", "pause 125"}));
}

// setPrevChannel switches Backspace between Jump and SyncMenu, and codeFor reflects the switch at
// once.
TEST_F(KeyboardMapTest, BackspaceFollowsThePrevChannelOption) {
    map.setPrevChannel(true);
    EXPECT_EQ(map.codeFor(key(Qt::Key_Backspace)), "code:Jump");
    map.setPrevChannel(false);
    EXPECT_EQ(map.codeFor(key(Qt::Key_Backspace)), "code:SyncMenu");
}

// Codes are sent verbatim, even "-" or empty. Delete sends its own fixed code whatever the slots
// hold, even after all 52 were set to "changed".
TEST_F(KeyboardMapTest, SendsWhateverTheSlotHoldsAndDeleteItsFixedCode) {
    setActive(CommandSlot::Mute, "-");
    setActive(CommandSlot::Up, "");
    for (int i = 0; i < CommandSlotTable::kSlotCount; ++i)
        slots.setWorkingCode(CommandSlotTable::slotAt(i), "changed");
    ASSERT_TRUE(slots.commit());
    setActive(CommandSlot::Mute, "-");
    setActive(CommandSlot::Up, "");
    EXPECT_TRUE(map.handleKeyPress(key(Qt::Key_M)));
    EXPECT_TRUE(map.handleKeyPress(key(Qt::Key_Up)));
    EXPECT_TRUE(map.handleKeyPress(key(Qt::Key_Delete)));
    EXPECT_EQ(events, QStringList({"send -", "pause 125", "send ", "pause 125",
                                   "send AAAAAQAAAAEAAAAVAw==", "pause 125"}));
}

// The uncommitted working code is ignored, and the next press after commit sends the new code, so
// the active code is read again at every press.
TEST_F(KeyboardMapTest, TheActiveCodeIsReadAtEachPress) {
    slots.setWorkingCode(CommandSlot::Down, "not yet committed");
    EXPECT_TRUE(map.handleKeyPress(key(Qt::Key_Down)));
    setActive(CommandSlot::Down, "committed");
    EXPECT_TRUE(map.handleKeyPress(key(Qt::Key_Down)));
    EXPECT_EQ(events, QStringList({"send code:Down", "pause 125", "send committed", "pause 125"}));
}

// An unmapped key returns false but still calls the pause callback.
TEST_F(KeyboardMapTest, AnUnmappedKeySendsNothingButStillPauses) {
    EXPECT_FALSE(map.handleKeyPress(key(Qt::Key_F5, {}, 71)));
    EXPECT_EQ(events, QStringList({"pause 125"}));
}

// The send exception does not leave handleKeyPress. It returns false and skips the pause, and the
// next press works normally.
TEST_F(KeyboardMapTest, AFailedSendIsSwallowedAndCostsNoPause) {
    failSends = true;
    EXPECT_FALSE(map.handleKeyPress(key(Qt::Key_Down)));
    EXPECT_TRUE(events.isEmpty());
    failSends = false;
    EXPECT_TRUE(map.handleKeyPress(key(Qt::Key_Down)));
    EXPECT_EQ(events, QStringList({"send code:Down", "pause 125"}));
}

// The last QKeyEvent argument marks presses after the first as auto-repeat. Each one still sends
// and pauses like a fresh press.
TEST_F(KeyboardMapTest, AutoRepeatSendsAgainWithAPauseBeforeEachNextSend) {
    for (int i = 0; i < 4; ++i) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, 116, 0xff54, 0, {}, i > 0);
        EXPECT_TRUE(map.handleKeyPress(KeyStroke::fromEvent(down)));
    }
    QStringList expected;
    for (int i = 0; i < 4; ++i)
        expected << "send code:Down"
                 << "pause 125";
    EXPECT_EQ(events, expected);
}

} // namespace
