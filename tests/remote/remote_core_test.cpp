/*
 * Checks two pieces of remote logic without a device. The first is the RemoteButtons table, which
 * maps a button index and the two option flags (prev channel, widgets) to a kind, a command slot
 * and a repeat flag. The second is WindowDrag, which turns pointer moves into window positions
 * once a few still moves have passed. The button tests sweep all four flag combinations, so slots
 * that depend on the options are all counted.
 */
#include "remote/remote_buttons.h"
#include "remote/window_drag.h"

#include <QSet>

#include <gtest/gtest.h>

namespace zappit {
namespace {

// Gathers every distinct slot that any Send button produces under any combination of the two
// flags. Their number must be the slot table size minus one, with PAP the one missing. Repeat
// flags are gathered by index, so an index counts if it repeats under any combination.
TEST(RemoteButtons, EverySlotButPapHasItsButtonAndSixRepeat) {
    QList<CommandSlot> sent;
    QSet<qsizetype> repeating;
    for (bool prevChannel : {true, false}) {
        for (bool widgets : {true, false}) {
            for (qsizetype i = 0; i < RemoteButtons::kCount; ++i) {
                const RemoteButton button = RemoteButtons::at(i, prevChannel, widgets);
                if (button.kind != RemoteButton::Kind::Send)
                    continue;
                if (!sent.contains(button.slot))
                    sent.append(button.slot);
                if (button.repeats)
                    repeating.insert(i);
            }
        }
    }
    EXPECT_EQ(sent.size(), CommandSlotTable::kSlotCount - 1);
    EXPECT_FALSE(sent.contains(CommandSlot::PAP));
    EXPECT_EQ(repeating, (QSet<qsizetype>{2, 3, 21, 22, 23, 24}));
    EXPECT_EQ(RemoteButtons::at(1, true, true).kind, RemoteButton::Kind::Close);
    for (qsizetype outside : {qsizetype(-1), RemoteButtons::kCount})
        EXPECT_EQ(RemoteButtons::at(outside, true, true).kind, RemoteButton::Kind::None);
}

TEST(RemoteButtons, TheOptionsPickTheSlotsOfButtonsZeroAndThirtyThree) {
    EXPECT_EQ(RemoteButtons::at(0, true, false).slot, CommandSlot::Jump);
    EXPECT_EQ(RemoteButtons::at(0, false, true).slot, CommandSlot::SyncMenu);
    EXPECT_EQ(RemoteButtons::at(33, false, true).slot, CommandSlot::AppliCast);
    EXPECT_EQ(RemoteButtons::at(33, true, false).slot, CommandSlot::InternetVideo);
}

// The press is at pointer (500,400) with the window at (300,100), which is an offset of (200,300).
// The first three moves return nothing. The fourth, to (520,390), gives (320,90), and (480,410)
// then gives (280,110).
TEST(WindowDrag, StillForThreeMovesThenKeepsTheGrabbedPointUnderThePointer) {
    WindowDrag drag;
    drag.press({500, 400}, {300, 100});
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(drag.move({500 + i, 400})) << i;
    EXPECT_EQ(drag.move({520, 390}), QPoint(320, 90));
    EXPECT_EQ(drag.move({480, 410}), QPoint(280, 110));

    // A press does not reset the count, so a release that never came lets the next drag move at once.
    drag.press({10, 10}, {0, 0});
    EXPECT_EQ(drag.move({15, 10}), QPoint(5, 0));
    drag.release();
    EXPECT_EQ(drag.moveCount(), 0);
    EXPECT_FALSE(drag.move({15, 10}));
}

} // namespace
} // namespace zappit
