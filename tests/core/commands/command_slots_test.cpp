/*
 * Tests the table of command slots and the CommandSlots store that loads and saves their codes.
 * Slots fall into group 1, with 31 rows, and group 2, with 21, stored in commands1.dat and
 * commands2.dat as one code per CR LF line under a temporary home from ScopedZappitHome. Each slot
 * has an active code and a working code that edits change. Commit writes the working codes and
 * makes them active, load fills both copies, and refreshWorkingCodes copies the active codes back
 * into the working ones.
 */
#include "core/commands/command_slots.h"
#include "core/platform/error.h"
#include "support/scoped_zappit_home.h"
#include "slot_codes.h"

#include <QDir>
#include <QLocale>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using zappit::CommandSlot;
using zappit::CommandSlots;
using zappit::CommandSlotTable;

// Builds count lines prefix0, prefix1, and so on, each ending in lineBreak; linesOf("g", 3) gives
// "g0\r\ng1\r\ng2\r\n".
QByteArray linesOf(const QString& prefix, int count, const char* lineBreak = "\r\n") {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += (prefix + QString::number(i)).toLatin1() + lineBreak;
    return bytes;
}

TEST(CommandSlotTable, NamesGroupsAndRowsAgreeWithTheEnum) {
    EXPECT_EQ(CommandSlotTable::names(1).size(), 31);
    EXPECT_EQ(CommandSlotTable::names(2).size(), 21);
    // Lower-cased names go into a set, so a size below kSlotCount would mean two names differ only
    // in case.
    QSet<QString> folded;
    for (int i = 0; i < CommandSlotTable::kSlotCount; ++i) {
        const CommandSlot slot = CommandSlotTable::slotAt(i);
        // For every flat index, groupOf and rowOf must lead back to the same slot through slotAt.
        EXPECT_EQ(CommandSlotTable::slotAt(CommandSlotTable::groupOf(slot), CommandSlotTable::rowOf(slot)),
                  slot);
        folded.insert(CommandSlotTable::name(slot).toLower());
    }
    EXPECT_EQ(folded.size(), CommandSlotTable::kSlotCount) << "names must differ also without case";

    struct Expected {
        CommandSlot slot;
        const char* name;
        int group, row;
        const char* code;
    };
    // The first and last rows of each group pin the numbering: group 1 runs from row 0 to 30 and
    // group 2 from 0 to 20. The codes are the built-in defaults, compared as text.
    for (const Expected& e : {Expected{CommandSlot::Analog, "Analog", 1, 0, "AAAAAgAAAHcAAAANAw=="},
                              Expected{CommandSlot::ChannelUp, "ChannelUp", 1, 5, "AAAAAQAAAAEAAAAQAw=="},
                              Expected{CommandSlot::iManual, "iManual", 1, 14, "AAAAAgAAABoAAAB7Aw=="},
                              Expected{CommandSlot::Num9, "Num9", 1, 30, "AAAAAQAAAAEAAAAIAw=="},
                              Expected{CommandSlot::Options, "Options", 2, 0, "AAAAAgAAAJcAAAA2Aw=="},
                              Expected{CommandSlot::SyncMenu, "SyncMenu", 2, 13, "AAAAAgAAABoAAABYAw=="},
                              Expected{CommandSlot::Yellow, "Yellow", 2, 20, "AAAAAgAAAJcAAAAnAw=="}}) {
        EXPECT_EQ(CommandSlotTable::name(e.slot), e.name);
        EXPECT_EQ(CommandSlotTable::groupOf(e.slot), e.group) << e.name;
        EXPECT_EQ(CommandSlotTable::rowOf(e.slot), e.row) << e.name;
        EXPECT_EQ(CommandSlotTable::defaultCode(e.slot), e.code) << e.name;
    }
}

TEST(CommandSlots, WithoutFilesEverySlotKeepsItsDefault) {
    ScopedZappitHome home;
    CommandSlots slots;
    slots.load();
    EXPECT_EQ(activeCodes(slots), defaultCodes());
    EXPECT_EQ(workingCodes(slots), defaultCodes());
}

// Each case writes the files it names, loads, and checks both copies of every code.
struct LoadCase {
    const char* what;
    // An empty array writes no file, so that group keeps its defaults; expected gives the code for
    // each group and row.
    QByteArray file1; // empty: no file
    QByteArray file2;
    std::function<QString(int group, int row)> expected;
};

// Lets googletest print a failing case by its description.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.what;
}

class CommandSlotsLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(CommandSlotsLoad, FillsBothCopies) {
    const LoadCase& c = GetParam();
    ScopedZappitHome home;
    if (!c.file1.isEmpty())
        home.write("commands1.dat", c.file1);
    if (!c.file2.isEmpty())
        home.write("commands2.dat", c.file2);
    CommandSlots slots;
    slots.load();
    for (int i = 0; i < CommandSlotTable::kSlotCount; ++i) {
        const CommandSlot slot = CommandSlotTable::slotAt(i);
        const QString expected = c.expected(CommandSlotTable::groupOf(slot), CommandSlotTable::rowOf(slot));
        EXPECT_EQ(slots.activeCode(slot), expected)
            << c.what << ": " << CommandSlotTable::name(slot).toStdString();
        EXPECT_EQ(slots.workingCode(slot), expected)
            << c.what << ": " << CommandSlotTable::name(slot).toStdString();
    }
}

QString defaultAt(int group, int row) {
    return CommandSlotTable::defaultCode(CommandSlotTable::slotAt(group, row));
}

// Test names use the case index, because the descriptions hold spaces that googletest does not
// allow in names.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandSlotsLoad,
    testing::Values(LoadCase{"10 lines leave the other rows of group 1 empty",
                             linesOf("g", 10),
                             {},
                             [](int group, int row) {
                                 if (group == 2)
                                     return defaultAt(group, row);
                                 // Once the file exists, rows past its last line load as empty,
                                 // not as defaults.
                                 return row < 10 ? QStringLiteral("g%1").arg(row) : QString();
                             }},
                    LoadCase{"25 lines fill group 2 and the rest is ignored",
                             {},
                             linesOf("h", 25),
                             [](int group, int row) {
                                 // Group 2 has 21 rows, so h21 to h24 are dropped.
                                 return group == 1 ? defaultAt(group, row) : QStringLiteral("h%1").arg(row);
                             }},
                    LoadCase{"an empty line holds a space",
                             "a\r\nb\r\nc\r\n\r\ne\r\n",
                             {},
                             [](int group, int row) {
                                 if (group == 2)
                                     return defaultAt(group, row);
                                 // The fourth line is empty in the file but loads as a single
                                 // space.
                                 const QStringList lines = {"a", "b", "c", " ", "e"};
                                 return row < lines.size() ? lines[row] : QString();
                             }},
                    LoadCase{"LF-only files without a last break read as CR LF files",
                             linesOf("g", 30, "\n") + "g30", linesOf("h", 21, "\n").chopped(1),
                             [](int group, int row) {
                                 // The group 1 text ends in "g30" with no break and the group 2
                                 // text has its final LF chopped, yet all 31 and 21 rows load.
                                 return QStringLiteral("%1%2").arg(group == 1 ? "g" : "h").arg(row);
                             }}),
    [](const testing::TestParamInfo<LoadCase>& param) { return std::to_string(param.index); });

TEST(CommandSlots, AnUnreadableFileIsReportedAndTheOtherGroupStillLoads) {
    ScopedZappitHome home;
    // A folder named commands1.dat cannot be opened as a file, so load throws, but only after
    // commands2.dat has still been read.
    ASSERT_TRUE(QDir().mkdir(home.path("commands1.dat")));
    home.write("commands2.dat", linesOf("h", 21));
    CommandSlots slots;
    try {
        slots.load();
        FAIL() << "no error";
    } catch (const zappit::Error& error) {
        EXPECT_EQ(error.text(), "Cannot open file " + CommandSlots::filePath(1));
    }
    // Group 1 keeps its defaults in both copies, while group 2 holds the file's lines.
    EXPECT_EQ(slots.activeCode(CommandSlot::Analog), CommandSlotTable::defaultCode(CommandSlot::Analog));
    EXPECT_EQ(slots.workingCode(CommandSlot::Num9), CommandSlotTable::defaultCode(CommandSlot::Num9));
    EXPECT_EQ(slots.activeCode(CommandSlot::Options), "h0");
    EXPECT_EQ(slots.activeCode(CommandSlot::Yellow), "h20");
}

TEST(CommandSlots, CommitThenAFreshLoadRestoresExactlyTheCommittedCodes) {
    ScopedZappitHome home;
    CommandSlots slots;
    slots.load();
    slots.setWorkingCode(CommandSlot::Num5, "abc");
    slots.setWorkingCode(CommandSlot::Analog, " ");
    slots.setWorkingCode(CommandSlot::Yellow, "-");
    slots.setWorkingCode(CommandSlot::Up, "");
    ASSERT_TRUE(slots.commit());
    EXPECT_EQ(slots.activeCode(CommandSlot::Num5), "abc");
    EXPECT_EQ(activeCodes(slots), workingCodes(slots));

    // The expected size starts from the default file, then counts Analog's 20-character code
    // replaced by one space and Num5's replaced by "abc".
    EXPECT_EQ(home.read("commands1.dat").size(), 682 - 20 + 1 - 20 + 3);
    // Analog, in row 0, is saved as a single space, and the next row keeps its default.
    EXPECT_TRUE(home.read("commands1.dat").startsWith(" \r\nAAAAAgAAABoAAABvAw==\r\n"));
    EXPECT_EQ(home.read("commands2.dat").count("\r\n"), 21);

    CommandSlots fresh;
    fresh.load();
    QStringList expected = workingCodes(slots);
    // An empty line comes back as a space, so the rows after it keep their places.
    expected[CommandSlotTable::index(CommandSlot::Up)] = " ";
    EXPECT_EQ(activeCodes(fresh), expected);
    EXPECT_EQ(workingCodes(fresh), expected);
}

TEST(CommandSlots, AFailedWriteStillWritesTheOtherFileAndKeepsTheNewCodes) {
    ScopedZappitHome home;
    ASSERT_TRUE(QDir().mkdir(home.path("commands1.dat")));
    CommandSlots slots;
    slots.setWorkingCode(CommandSlot::Analog, "new1");
    slots.setWorkingCode(CommandSlot::Options, "new2");
    QString error;
    // commit returns false and puts the failing file's name in error, yet the new codes still
    // become active and commands2.dat is still written.
    EXPECT_FALSE(slots.commit(&error));
    EXPECT_TRUE(error.startsWith("commands1.dat: ")) << error.toStdString();
    EXPECT_EQ(slots.activeCode(CommandSlot::Analog), "new1");
    EXPECT_TRUE(home.read("commands2.dat").startsWith("new2\r\n"));
}

TEST(CommandSlots, RefreshShowsActiveCodesAndEmptyOnesAsASpaceExceptInTheLastRow) {
    ScopedZappitHome home;
    // One line in each file leaves the remaining rows of each group empty after load.
    home.write("commands1.dat", "only\r\n");
    home.write("commands2.dat", "x\r\n");
    CommandSlots slots;
    slots.load();
    slots.setWorkingCode(CommandSlot::Audio, "edited");
    // Refresh discards Audio's edit and shows each empty active code as " ", except in the last
    // row of each group (Num9, Yellow), which stays empty.
    slots.refreshWorkingCodes();
    EXPECT_EQ(slots.workingCode(CommandSlot::Analog), "only");
    EXPECT_EQ(slots.workingCode(CommandSlot::AppliCast), " ");
    EXPECT_EQ(slots.workingCode(CommandSlot::Audio), " ");
    EXPECT_EQ(slots.workingCode(CommandSlot::Num8), " ");
    EXPECT_EQ(slots.workingCode(CommandSlot::Num9), "");
    EXPECT_EQ(slots.workingCode(CommandSlot::Options), "x");
    EXPECT_EQ(slots.workingCode(CommandSlot::Wide), " ");
    EXPECT_EQ(slots.workingCode(CommandSlot::Yellow), "");
    EXPECT_EQ(slots.activeCode(CommandSlot::Audio), "");
}

TEST(CommandSlots, FindByNameIgnoresCaseAndGivesADashForNoMatch) {
    CommandSlots slots;
    slots.setWorkingCode(CommandSlot::ChannelUp, "up!");
    slots.setWorkingCode(CommandSlot::Input, "in!");
    struct Case {
        const char* name;
        const char* code;
    };
    // Names must match whole, ignoring case, and lookup reads the working codes. A leading space
    // or a mere prefix does not match, an empty or unknown name gives "-", and the unedited Yellow
    // gives its default.
    for (const Case& c : {Case{"channelup", "up!"}, Case{"CHANNELUP", "up!"}, Case{"ChannelUp", "up!"},
                          Case{"InPuT", "in!"}, Case{"Yellow", "AAAAAgAAAJcAAAAnAw=="}, Case{"", "-"},
                          Case{"NoSuchSlot", "-"}, Case{" ChannelUp", "-"}, Case{"Channel", "-"}})
        EXPECT_EQ(slots.findCodeByName(c.name), c.code) << c.name;

    // Slot names fold the same way whatever the user's locale.
    const QLocale previous;
    // Under a Turkish locale, locale-aware case mapping turns i into dotted İ, so the lookup must
    // fold case without the default locale for "INPUT" to match "input".
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_EQ(slots.findCodeByName("input"), "in!");
    EXPECT_EQ(slots.findCodeByName("INPUT"), "in!");
    QLocale::setDefault(previous);
}

TEST(CommandSlots, CancelledEditIsSeenByNameWhileTheOldActiveCodeIsSent) {
    ScopedZappitHome home;
    CommandSlots slots;
    slots.load();
    const QString old = slots.activeCode(CommandSlot::Num5);
    slots.setWorkingCode(CommandSlot::Num5, "abc");
    // Lookup by name sees the unsaved edit, while the active code stays the old one until a
    // commit.
    EXPECT_EQ(slots.findCodeByName("num5"), "abc");
    EXPECT_EQ(slots.activeCode(CommandSlot::Num5), old);
    slots.refreshWorkingCodes();
    EXPECT_EQ(slots.findCodeByName("NUM5"), old);
    // Nothing was committed, so no file was written.
    EXPECT_FALSE(QFile::exists(home.path("commands1.dat")));
}

} // namespace
