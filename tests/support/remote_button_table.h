/*
 * Pairs the hot-spot geometry of each remote button with the action a press should have, as one
 * fixed table of RemoteButtonRow values built through small constexpr helpers. AddRemoteSpots
 * walks the table in order and appends one HotSpot per row, while RemoteButtonAt reaches a row by
 * its position, so a spot's place in the collection, its tag and its table row agree only as long
 * as both go through the same order. RemoteButtonAction::slotWith settles which CommandSlot a row
 * expects for a given state of the two context-menu options.
 */
#pragma once

// The remote's 50 buttons, written out by hand in spot order: shape, image coordinates (left, top,
// right, bottom, or the polygon's vertices), and what a press does. Every spot is enabled, has no hint
// and is tagged with its index plus one. The tests check both the stored spots block and the button
// actions against it; the hit-test benchmark builds its picture's spots from it.

#include "core/picture/hot_spots.h"
#include "core/commands/command_slot.h"

#include <initializer_list>
#include <memory>

namespace zappit::testing {

// Close rows from closes() keep option None and both slots at Analog, so slotWith on them yields
// Analog; only kind tells such a row apart from a Send of Analog.
struct RemoteButtonAction {
    enum class Kind { Send, Close };
    // The context menu's option that picks the slot ("Prev. Channel" or "Widgets"), if any.
    enum class Option { None, PrevChannel, Widgets };
    Kind kind = Kind::Send;
    Option option = Option::None;
    // The slot sent with the option ticked, and with it unticked; the same for a button without one.
    CommandSlot ticked = CommandSlot::Analog;
    CommandSlot unticked = CommandSlot::Analog;
    // True only for rows built with repeats(), which here are VolumeUp, VolumeDown and the four
    // arrow keys (rows 2, 3 and 21 to 24).
    bool repeats = false;

    // Reads the flag that matches the row's option; Option::None counts as ticked, which changes
    // nothing because such rows carry the same slot twice. Row 0 gives Jump when prevChannel is
    // true and SyncMenu when it is false; row 33 gives AppliCast when widgets is true, whatever
    // prevChannel is.
    CommandSlot slotWith(bool prevChannel, bool widgets) const {
        const bool on = option == Option::PrevChannel ? prevChannel
                        : option == Option::Widgets   ? widgets
                                                      : true;
        return on ? ticked : unticked;
    }
};

// The braces fill the members in declaration order (kind, option, ticked, unticked, repeats), so
// reordering the fields of RemoteButtonAction would silently shift these values.
constexpr RemoteButtonAction sends(CommandSlot slot) {
    return {RemoteButtonAction::Kind::Send, RemoteButtonAction::Option::None, slot, slot, false};
}
// Same as sends, but with repeats set.
constexpr RemoteButtonAction repeats(CommandSlot slot) {
    return {RemoteButtonAction::Kind::Send, RemoteButtonAction::Option::None, slot, slot, true};
}
// ticked is what slotWith returns when prevChannel is true, unticked when it is false.
constexpr RemoteButtonAction withPrevChannel(CommandSlot ticked, CommandSlot unticked) {
    return {RemoteButtonAction::Kind::Send, RemoteButtonAction::Option::PrevChannel, ticked, unticked, false};
}
// Like withPrevChannel, but keyed on the widgets flag instead.
constexpr RemoteButtonAction withWidgets(CommandSlot ticked, CommandSlot unticked) {
    return {RemoteButtonAction::Kind::Send, RemoteButtonAction::Option::Widgets, ticked, unticked, false};
}
// Only kind is given; every other member keeps its default.
constexpr RemoteButtonAction closes() {
    return {RemoteButtonAction::Kind::Close};
}

// Rectangles and ellipses give four numbers; each polygon gives an even count of x, y pairs.
struct RemoteButtonRow {
    SpotShape shape;
    std::initializer_list<qint32> coords;
    RemoteButtonAction action;
};

using S = CommandSlot;

// Position is the key: the trailing numbers are the row indexes that AddRemoteSpots and
// RemoteButtonAt go by. Row 0 is a polygon of 8 vertices and row 21 one of 5, while the other
// polygons have 6; rows 0 and 33 are the only ones whose slot depends on an option.
inline const std::initializer_list<RemoteButtonRow> RemoteButtonTable = {
    {spPolygon,
     {132, 194, 124, 208, 96, 202, 67, 207, 60, 194, 77, 184, 96, 182, 116, 185},
     withPrevChannel(S::Jump, S::SyncMenu)},                                                      // 0
    {spRectangle, {128, 18, 173, 34}, closes()},                                                  // 1
    {spRectangle, {48, 543, 81, 577}, repeats(S::VolumeUp)},                                      // 2
    {spRectangle, {51, 578, 79, 610}, repeats(S::VolumeDown)},                                    // 3
    {spRectangle, {108, 545, 134, 575}, sends(S::ChannelUp)},                                     // 4
    {spRectangle, {107, 580, 135, 612}, sends(S::ChannelDown)},                                   // 5
    {spRectangle, {15, 559, 38, 589}, sends(S::Mute)},                                            // 6
    {spRectangle, {150, 560, 171, 587}, sends(S::Audio)},                                         // 7
    {spRectangle, {15, 496, 62, 519}, sends(S::Teletext)},                                        // 8
    {spRectangle, {69, 495, 117, 519}, sends(S::Num0)},                                           // 9
    {spRectangle, {124, 496, 170, 519}, sends(S::SubTitle)},                                      // 10
    {spRectangle, {17, 461, 63, 484}, sends(S::Num7)},                                            // 11
    {spRectangle, {70, 460, 117, 482}, sends(S::Num8)},                                           // 12
    {spRectangle, {126, 460, 171, 484}, sends(S::Num9)},                                          // 13
    {spRectangle, {16, 424, 62, 448}, sends(S::Num4)},                                            // 14
    {spRectangle, {72, 424, 118, 448}, sends(S::Num5)},                                           // 15
    {spRectangle, {126, 424, 172, 448}, sends(S::Num6)},                                          // 16
    {spRectangle, {17, 388, 63, 411}, sends(S::Num1)},                                            // 17
    {spRectangle, {71, 388, 118, 411}, sends(S::Num2)},                                           // 18
    {spRectangle, {126, 388, 172, 411}, sends(S::Num3)},                                          // 19
    {spEllipse, {74, 237, 116, 279}, sends(S::Confirm)},                                          // 20
    {spPolygon, {73, 303, 82, 282, 110, 282, 117, 303, 96, 307}, repeats(S::Down)},               // 21
    {spPolygon, {95, 211, 119, 219, 109, 239, 95, 234, 83, 240, 72, 218}, repeats(S::Up)},        // 22
    {spPolygon, {75, 246, 54, 236, 48, 261, 56, 287, 74, 270, 71, 259}, repeats(S::Left)},        // 23
    {spPolygon, {134, 235, 142, 261, 131, 289, 115, 270, 117, 259, 115, 248}, repeats(S::Right)}, // 24
    {spPolygon, {67, 313, 95, 319, 122, 313, 131, 327, 95, 337, 58, 328}, sends(S::Home)},        // 25
    {spPolygon, {36, 263, 41, 288, 59, 308, 49, 323, 26, 296, 17, 261}, sends(S::Return)},        // 26
    {spPolygon, {154, 264, 148, 288, 130, 306, 140, 323, 163, 298, 174, 266}, sends(S::Options)}, // 27
    {spPolygon, {19, 255, 25, 220, 50, 198, 59, 210, 44, 230, 36, 255}, sends(S::EPG)},           // 28
    {spPolygon, {131, 212, 146, 231, 153, 257, 172, 256, 167, 225, 143, 195}, sends(S::Display)}, // 29
    {spRectangle, {18, 151, 53, 167}, sends(S::Analog)},                                          // 30
    {spRectangle, {59, 153, 93, 168}, sends(S::Exit)},                                            // 31
    {spRectangle, {99, 154, 133, 169}, sends(S::SceneSelect)},                                    // 32
    {spRectangle, {141, 155, 174, 170}, withWidgets(S::AppliCast, S::InternetVideo)},             // 33
    {spRectangle, {59, 120, 93, 135}, sends(S::Wide)},                                            // 34
    {spRectangle, {100, 121, 132, 135}, sends(S::Stop)},                                          // 35
    {spRectangle, {142, 122, 174, 136}, sends(S::Rec)},                                           // 36
    {spRectangle, {19, 84, 53, 102}, sends(S::iManual)},                                          // 37
    {spRectangle, {59, 88, 93, 102}, sends(S::Rewind)},                                           // 38
    {spRectangle, {100, 89, 133, 103}, sends(S::Play)},                                           // 39
    {spRectangle, {140, 89, 175, 103}, sends(S::Forward)},                                        // 40
    {spRectangle, {19, 50, 53, 68}, sends(S::TrackID)},                                           // 41
    {spRectangle, {60, 55, 94, 70}, sends(S::Prev)},                                              // 42
    {spRectangle, {101, 55, 133, 71}, sends(S::Pause)},                                           // 43
    {spRectangle, {139, 56, 175, 71}, sends(S::Next)},                                            // 44
    {spRectangle, {20, 13, 68, 33}, sends(S::Input)},                                             // 45
    {spRectangle, {17, 356, 50, 369}, sends(S::Red)},                                             // 46
    {spRectangle, {58, 356, 90, 370}, sends(S::Green)},                                           // 47
    {spRectangle, {99, 356, 131, 370}, sends(S::Yellow)},                                         // 48
    {spRectangle, {139, 356, 173, 370}, sends(S::Blue)},                                          // 49
};

// Appends to whatever spots already holds, so on a non-empty collection or on a second call the
// table lands after the existing spots while tags still restart at 1.
inline void AddRemoteSpots(HotSpots& spots) {
    qint32 tag = 1;
    for (const RemoteButtonRow& row : RemoteButtonTable) {
        // The spot is filled in through the pointer that add returns after taking ownership of it.
        HotSpot* spot = spots.add(std::make_unique<HotSpot>(row.shape));
        spot->coords = QList<qint32>(row.coords);
        // Row 0 gets tag 1 and row 49 gets tag 50.
        spot->tag = tag++;
    }
}

// The row of the button at index, in table order.
inline const RemoteButtonRow& RemoteButtonAt(qsizetype index) {
    // index must lie between 0 and 49, since nothing here checks it before stepping into the list.
    return *(RemoteButtonTable.begin() + index);
}

} // namespace zappit::testing
