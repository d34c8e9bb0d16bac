#include "core/commands/command_slot.h"

namespace zappit {

namespace {

const char* const kDefaultCodes[CommandSlotTable::kSlotCount] = {
    // Group 1
    "AAAAAgAAAHcAAAANAw==", // Analog
    "AAAAAgAAABoAAABvAw==", // AppliCast
    "AAAAAQAAAAEAAAAXAw==", // Audio
    "AAAAAgAAAJcAAAAkAw==", // Blue
    "AAAAAQAAAAEAAAARAw==", // ChannelDown
    "AAAAAQAAAAEAAAAQAw==", // ChannelUp
    "AAAAAQAAAAEAAABlAw==", // Confirm
    "AAAAAQAAAAEAAAA6Aw==", // Display
    "AAAAAQAAAAEAAAB1Aw==", // Down
    "AAAAAgAAAKQAAABbAw==", // EPG
    "AAAAAQAAAAEAAABjAw==", // Exit
    "AAAAAgAAAJcAAAAcAw==", // Forward
    "AAAAAgAAAJcAAAAmAw==", // Green
    "AAAAAQAAAAEAAABgAw==", // Home
    "AAAAAgAAABoAAAB7Aw==", // iManual
    "AAAAAQAAAAEAAAAlAw==", // Input
    "AAAAAgAAABoAAAB5Aw==", // InternetVideo
    "AAAAAQAAAAEAAAA7Aw==", // Jump
    "AAAAAQAAAAEAAAA0Aw==", // Left
    "AAAAAQAAAAEAAAAUAw==", // Mute
    "AAAAAgAAAJcAAAA9Aw==", // Next
    "AAAAAQAAAAEAAAAJAw==", // Num0
    "AAAAAQAAAAEAAAAAAw==", // Num1
    "AAAAAQAAAAEAAAABAw==", // Num2
    "AAAAAQAAAAEAAAACAw==", // Num3
    "AAAAAQAAAAEAAAADAw==", // Num4
    "AAAAAQAAAAEAAAAEAw==", // Num5
    "AAAAAQAAAAEAAAAFAw==", // Num6
    "AAAAAQAAAAEAAAAGAw==", // Num7
    "AAAAAQAAAAEAAAAHAw==", // Num8
    "AAAAAQAAAAEAAAAIAw==", // Num9
    // Group 2
    "AAAAAgAAAJcAAAA2Aw==", // Options
    "AAAAAgAAAKQAAAB3Aw==", // PAP
    "AAAAAgAAAJcAAAAZAw==", // Pause
    "AAAAAgAAAJcAAAAaAw==", // Play
    "AAAAAgAAAJcAAAA8Aw==", // Prev
    "AAAAAgAAAJcAAAAgAw==", // Rec
    "AAAAAgAAAJcAAAAlAw==", // Red
    "AAAAAgAAAJcAAAAjAw==", // Return
    "AAAAAgAAAJcAAAAbAw==", // Rewind
    "AAAAAQAAAAEAAAAzAw==", // Right
    "AAAAAgAAABoAAAB4Aw==", // SceneSelect
    "AAAAAgAAAJcAAAAYAw==", // Stop
    "AAAAAgAAAJcAAAAoAw==", // SubTitle
    "AAAAAgAAABoAAABYAw==", // SyncMenu
    "AAAAAQAAAAEAAAA/Aw==", // Teletext
    "AAAAAgAAABoAAAB+Aw==", // TrackID
    "AAAAAQAAAAEAAAB0Aw==", // Up
    "AAAAAQAAAAEAAAATAw==", // VolumeDown
    "AAAAAQAAAAEAAAASAw==", // VolumeUp
    "AAAAAgAAAKQAAAA9Aw==", // Wide
    "AAAAAgAAAJcAAAAnAw==", // Yellow
};

} // namespace

const QString& CommandSlotTable::nameList(int group) {
    static const QString group1 = QStringLiteral(
        "Analog,AppliCast,Audio,Blue,ChannelDown,ChannelUp,Confirm,Display,Down,EPG,Exit,Forward,Green,Home,"
        "iManual,Input,InternetVideo,Jump,Left,Mute,Next,Num0,Num1,Num2,Num3,Num4,Num5,Num6,Num7,Num8,Num9");
    static const QString group2 =
        QStringLiteral("Options,PAP,Pause,Play,Prev,Rec,Red,Return,Rewind,Right,SceneSelect,Stop,SubTitle,"
                       "SyncMenu,Teletext,TrackID,Up,VolumeDown,VolumeUp,Wide,Yellow");
    return group == 1 ? group1 : group2;
}

const QStringList& CommandSlotTable::names(int group) {
    static const QStringList group1 = nameList(1).split(QLatin1Char(','));
    static const QStringList group2 = nameList(2).split(QLatin1Char(','));
    return group == 1 ? group1 : group2;
}

QString CommandSlotTable::name(CommandSlot slot) {
    return names(groupOf(slot)).at(rowOf(slot));
}

QString CommandSlotTable::defaultCode(CommandSlot slot) {
    return QString::fromLatin1(kDefaultCodes[index(slot)]);
}

} // namespace zappit
