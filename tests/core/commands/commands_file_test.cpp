/*
 * Tests for CommandsFile, which turns a list of codes into CR LF lines and back, and which reads
 * and writes such files. parse splits bytes on CR, LF or CR LF into at most the given number of
 * rows. It turns an empty line into a single space and stops at a zero byte. format writes each
 * code followed by CR LF and drops any break or zero byte inside a code, so the rows cannot shift.
 * read gives no value for a missing file, throws "Cannot open file" for paths it cannot read as a
 * plain file, and stops after the last row.
 */
#include "core/commands/command_slot.h"
#include "core/commands/commands_file.h"
#include "core/platform/error.h"
#include "support/scoped_zappit_home.h"
#include "support/fifo_guard.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using zappit::CommandsFile;

// One parse input: a label for the report, the raw bytes, the row limit passed to parse, and the
// rows it must give.
struct ParseCase {
    const char* what;
    QByteArray bytes;
    int rows;
    QStringList expected;
};

// gtest calls this to print a parameter in failure messages, so only the label is shown and not
// the raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.what;
}

class CommandsFileParse : public testing::TestWithParam<ParseCase> {};

TEST_P(CommandsFileParse, SplitsLinesIntoRows) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(CommandsFile::parse(c.bytes, c.rows), c.expected) << c.what;
}

// The result shared by the cases that differ only in how the three lines are broken.
const QStringList kABC = {"a", "b", "c"};

// Worked cases: "a\n\rb" gives a, then an empty line read as " ", then b. The zero-byte case needs
// the explicit length 9, or the literal would stop at the zero byte; parse then gives only "a" and
// "b". Tests are named by index because the labels hold spaces, which gtest names cannot hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandsFileParse,
    testing::Values(ParseCase{"CR LF", "a\r\nb\r\nc\r\n", 31, kABC},
                    ParseCase{"LF only", "a\nb\nc\n", 31, kABC}, ParseCase{"CR only", "a\rb\rc\r", 31, kABC},
                    ParseCase{"last line without a break", "a\r\nb\r\nc", 31, kABC},
                    ParseCase{"empty line keeps the later rows", "a\r\n\r\nc\r\n", 31, {"a", " ", "c"}},
                    ParseCase{"LF CR is two breaks", "a\n\rb", 31, {"a", " ", "b"}},
                    ParseCase{"a zero byte ends the text", QByteArray("a\r\nb\0c\r\nd", 9), 31, {"a", "b"}},
                    ParseCase{"lines past the last row are ignored", "a\nb\nc\nd", 2, {"a", "b"}},
                    ParseCase{"empty file", "", 31, {}},
                    ParseCase{"a lone break is one empty line", "\r\n", 31, {" "}},
                    ParseCase{"spaces are kept", " x \r\n", 31, {" x "}},
                    ParseCase{"Latin-1 bytes", "caf\xe9\r\n", 31, {QString::fromLatin1("caf\xe9")}},
                    ParseCase{"UTF-8 bytes", "caf\xc3\xa9\r\n", 31, {QString::fromLatin1("caf\xe9")}}),
    [](const testing::TestParamInfo<ParseCase>& param) { return std::to_string(param.index); });

// Each default code here is 20 characters plus CR LF, so 31 rows give 31 × 22 = 682 bytes. The
// break count of 31 holds only if kGroup1Rows is 31.
TEST(CommandsFile, DefaultsOfGroup1Are682BytesOfCrLfLines) {
    QStringList codes;
    for (int row = 0; row < zappit::CommandSlotTable::kGroup1Rows; ++row)
        codes.append(zappit::CommandSlotTable::defaultCode(zappit::CommandSlotTable::slotAt(1, row)));
    const QByteArray bytes = CommandsFile::format(codes);
    EXPECT_EQ(bytes.size(), 682);
    EXPECT_TRUE(bytes.startsWith("AAAAAgAAAHcAAAANAw==\r\n"));
    EXPECT_TRUE(bytes.endsWith("AAAAAQAAAAEAAAAIAw==\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 31);
    // Parsing the formatted bytes with the same row count must give back the exact codes.
    EXPECT_EQ(CommandsFile::parse(bytes, 31), codes);
}

TEST(CommandsFile, EmptyCodeIsAnEmptyLineAndNoCodeCanShiftTheRows) {
    // A pasted or downloaded code holding a line break or a zero byte must not move the rows after
    // it, nor end the file early, when the file is read back.
    const QStringList codes = {"a", "", "b\r\nc", QString::fromLatin1("d\0e", 3), "f"};
    // fromLatin1 with length 3 keeps the zero byte inside "d\0e". The empty code becomes a bare CR
    // LF, and "b\r\nc" loses its break rather than having it replaced.
    const QByteArray bytes = CommandsFile::format(codes);
    EXPECT_EQ(bytes, QByteArray("a\r\n\r\nbc\r\nde\r\nf\r\n"));
    // The empty second row comes back as " ", as an empty line does in the parse cases.
    EXPECT_EQ(CommandsFile::parse(bytes, 31), QStringList({"a", " ", "bc", "de", "f"}));
}

// A code of multibyte UTF-8 characters must come back as the same text after format and then
// parse.
TEST(CommandsFile, NonAsciiCodeReadsBackUnchanged) {
    const QStringList codes = {QString::fromUtf8("\xd0\x96\xe2\x82\xac")};
    EXPECT_EQ(CommandsFile::parse(CommandsFile::format(codes), 31), codes);
}

// A missing file is the normal "nothing saved yet" case, so it gives an empty optional instead of
// throwing.
TEST(CommandsFile, ReadOfAMissingFileGivesNothing) {
    ScopedZappitHome home;
    EXPECT_FALSE(CommandsFile::read(home.path("commands1.dat"), 31).has_value());
}

// Returning without an exception counts as a failure, and the error text must name the exact path.
void expectCannotOpen(const QString& path) {
    try {
        CommandsFile::read(path, 31);
        ADD_FAILURE() << "no error for " << path.toStdString();
    } catch (const zappit::Error& error) {
        EXPECT_EQ(error.text(), "Cannot open file " + path);
    }
}

// A directory and a link to an endless device must both be refused with the same error rather than
// read.
TEST(CommandsFile, ReadOfAnUnreadableFileThrowsCannotOpen) {
    ScopedZappitHome home;
    const QString directory = home.path("commands1.dat");
    ASSERT_TRUE(QDir().mkdir(directory));
    expectCannotOpen(directory);
    const QString endless = home.path("commands2.dat");
    // Reading /dev/zero would never reach a line break, so this case checks that read refuses the
    // file before it reads it.
    ASSERT_TRUE(QFile::link("/dev/zero", endless));
    expectCannotOpen(endless);
}

// Opening a FIFO for reading blocks until a writer appears, so runsWithin bounds the call at two
// seconds. The call must still end in the cannot-open error.
TEST(CommandsFile, AFifoIsNotWaitedOnButCannotBeOpened) {
    ScopedZappitHome home;
    const QString path = home.path("commands1.dat");
    const zappit::test::FifoGuard fifo(path);
    EXPECT_TRUE(fifo.runsWithin([&] { expectCannotOpen(path); }, std::chrono::seconds(2)));
}

// 300000 lines of 22 bytes make about 6.6 MB. With a limit of 21 rows, read must return exactly 21
// codes.
TEST(CommandsFile, ReadOfAHugeFileStopsAfterTheLastRow) {
    ScopedZappitHome home;
    QByteArray bytes;
    for (int i = 0; i < 300000; ++i)
        bytes += "AAAAAQAAAAEAAAAQAw==\r\n";
    home.write("commands2.dat", bytes);
    const auto codes = CommandsFile::read(home.path("commands2.dat"), 21);
    ASSERT_TRUE(codes.has_value());
    EXPECT_EQ(codes->size(), 21);
    EXPECT_EQ(codes->last(), "AAAAAQAAAAEAAAAQAw==");
}

// A 200000-byte line must not be cut, and the last line "y", which has no break, is still kept.
TEST(CommandsFile, ReadKeepsALongLineWhole) {
    ScopedZappitHome home;
    const QByteArray longCode(200000, 'Q');
    home.write("commands1.dat", "x\r\n" + longCode + "\r\ny");
    const auto codes = CommandsFile::read(home.path("commands1.dat"), 31);
    ASSERT_TRUE(codes.has_value());
    EXPECT_EQ(*codes, QStringList({"x", QString::fromLatin1(longCode), "y"}));
}

// The 5000-byte file shrinks to the 6 new bytes, so no tail of the old contents may remain after
// the write.
TEST(CommandsFile, WriteReplacesTheFileWhole) {
    ScopedZappitHome home;
    home.write("commands2.dat", QByteArray(5000, 'z'));
    ASSERT_TRUE(CommandsFile::write(home.path("commands2.dat"), {"a", "b"}));
    EXPECT_EQ(home.read("commands2.dat"), QByteArray("a\r\nb\r\n"));
}

} // namespace
