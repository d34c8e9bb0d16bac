/*
 * Checks the remote's button layout against the shared button table and WindowDrag's move
 * threshold. The first test walks every table row under all four combinations of the two options.
 * The second drives a drag through press, move and release using fixed points.
 */
#include "core/remote/remote_buttons.h"
#include "core/remote/window_drag.h"
#include "support/remote_button_table.h"

#include <gtest/gtest.h>

namespace zappit {
namespace {

TEST(RemoteButtons, EveryButtonDoesWhatTheTableSaysUnderBothOptions) {
    using Row = testing::RemoteButtonRow;
    // The row index is used as the button index, so the table must have exactly one row per
    // button.
    ASSERT_EQ(testing::RemoteButtonTable.size(), size_t(RemoteButtons::kCount));
    qsizetype index = 0;
    for (const Row& row : testing::RemoteButtonTable) {
        for (bool prevChannel : {true, false}) {
            for (bool widgets : {true, false}) {
                const RemoteButton button = RemoteButtons::at(index, prevChannel, widgets);
                // For a Close row only the kind is checked; the slot and repeats are compared only
                // for Send buttons.
                if (row.action.kind == testing::RemoteButtonAction::Kind::Close) {
                    EXPECT_EQ(button.kind, RemoteButton::Kind::Close) << index;
                    continue;
                }
                EXPECT_EQ(button.kind, RemoteButton::Kind::Send) << index;
                // Compares slot names rather than slots, so a failure prints readable names.
                EXPECT_EQ(CommandSlotTable::name(button.slot),
                          CommandSlotTable::name(row.action.slotWith(prevChannel, widgets)))
                    << "button " << index << " prevChannel " << prevChannel << " widgets " << widgets;
                EXPECT_EQ(button.repeats, row.action.repeats) << index;
            }
        }
        ++index;
    }
    // -1 and kCount lie just outside the valid indexes 0 to kCount-1, and both must give None.
    for (qsizetype outside : {qsizetype(-1), RemoteButtons::kCount})
        EXPECT_EQ(RemoteButtons::at(outside, true, true).kind, RemoteButton::Kind::None);
}

TEST(WindowDrag, StillForThreeMovesThenKeepsTheGrabbedPointUnderThePointer) {
    WindowDrag drag;
    drag.press({500, 400}, {300, 100});
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(drag.move({500 + i, 400})) << i;
    // The grab offset is the press pointer minus the window: (500,400) minus (300,100). Pointer
    // (520,390) minus that offset gives (320,90).
    EXPECT_EQ(drag.move({520, 390}), QPoint(320, 90));
    EXPECT_EQ(drag.move({480, 410}), QPoint(280, 110));

    // A press does not reset the count, so a release that never came lets the next drag move at once.
    drag.press({10, 10}, {0, 0});
    // The count was not reset, so the first move already drags: (15,10) minus (10,10) plus (0,0)
    // gives (5,0).
    EXPECT_EQ(drag.move({15, 10}), QPoint(5, 0));
    drag.release();
    EXPECT_EQ(drag.moveCount(), 0);
    // After release the count is 0 again, so the first move is held still.
    EXPECT_FALSE(drag.move({15, 10}));
}

} // namespace
} // namespace zappit
