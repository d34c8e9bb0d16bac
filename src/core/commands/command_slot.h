#pragma once

#include <QString>
#include <QStringList>

namespace zappit {

// The 52 command slots: group 1 (31 rows) first, then group 2 (21 rows), each in row order, so a
// slot's value is its index in the combined table.
enum class CommandSlot : int {
    // Group 1
    Analog,
    AppliCast,
    Audio,
    Blue,
    ChannelDown,
    ChannelUp,
    Confirm,
    Display,
    Down,
    EPG,
    Exit,
    Forward,
    Green,
    Home,
    iManual,
    Input,
    InternetVideo,
    Jump,
    Left,
    Mute,
    Next,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    // Group 2
    Options,
    PAP,
    Pause,
    Play,
    Prev,
    Rec,
    Red,
    Return,
    Rewind,
    Right,
    SceneSelect,
    Stop,
    SubTitle,
    SyncMenu,
    Teletext,
    TrackID,
    Up,
    VolumeDown,
    VolumeUp,
    Wide,
    Yellow,
};

// The fixed facts of the slot table: names, groups, rows and built-in default codes.
class CommandSlotTable {
public:
    static constexpr int kGroup1Rows = 31;
    static constexpr int kGroup2Rows = 21;
    static constexpr int kSlotCount = kGroup1Rows + kGroup2Rows;

    // The names as the editor lists them, one comma-separated list per group.
    static const QString& nameList(int group);
    // nameList(group) split into its rows.
    static const QStringList& names(int group);
    static int rowCount(int group) { return group == 1 ? kGroup1Rows : kGroup2Rows; }

    static int groupOf(CommandSlot slot) { return index(slot) < kGroup1Rows ? 1 : 2; }
    static int rowOf(CommandSlot slot) {
        return index(slot) < kGroup1Rows ? index(slot) : index(slot) - kGroup1Rows;
    }
    // group is 1 or 2 and row lies inside it.
    static CommandSlot slotAt(int group, int row) {
        return static_cast<CommandSlot>(group == 1 ? row : kGroup1Rows + row);
    }
    static CommandSlot slotAt(int index) { return static_cast<CommandSlot>(index); }
    static int index(CommandSlot slot) { return static_cast<int>(slot); }

    static QString name(CommandSlot slot);
    // The code a slot holds at start, before any commands file is read.
    static QString defaultCode(CommandSlot slot);
};

} // namespace zappit
