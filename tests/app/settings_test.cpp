/*
 * Checks Settings against real INI files in a temporary directory. The tests cover defaults for a
 * missing file or unparsable numbers, names read in any case, and the key order and CRLF lines of
 * a save. They also cover rewriting a file in place while keeping its other content, the optional
 * keys after MAC, failed saves, and values holding line breaks. One IniFile test covers duplicate
 * keys and trimmed values.
 */
#include "app/settings.h"
#include "platform/ini_file.h"
#include "support/file_contents.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace zappit {
namespace {

// Each test gets a fresh QTemporaryDir, removed with its contents when the fixture ends, so the
// file never carries state between tests.
class SettingsTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("zappit.ini")); }
    void write(const QByteArray& content) const { test::writeFileContents(path(), content); }
    QByteArray read() const { return test::fileContents(path()); }
    QTemporaryDir dir;
};

TEST_F(SettingsTest, MissingFileGivesDefaults) {
    const Settings s = Settings::load(path());
    EXPECT_TRUE(s.udn.isEmpty());
    EXPECT_TRUE(s.mac.isEmpty());
    EXPECT_TRUE(s.devurl.isEmpty());
    EXPECT_TRUE(s.firstRun);
    EXPECT_TRUE(s.prevChannel);
    EXPECT_TRUE(s.widgets);
    EXPECT_EQ(s.wleft, 360);
    EXPECT_EQ(s.wtop, 14);
}

TEST_F(SettingsTest, ValuesAreReadAsWrittenWhateverTheCaseOfNames) {
    // The prefix is 17 characters, so 2030 more make a 2047-character URL, which is checked whole
    // below.
    const QString longUrl = QStringLiteral("http://127.0.0.1/") + QString(2047 - 17, QLatin1Char('x'));
    // CRLF line ends, a comment line, a lower-case section and keys in mixed case; Widgets=7
    // counts as true and Wleft=-20 stays negative.
    write("; kept\r\n[settings]\r\nUDN=uuid:abc\r\nmac=00-1a-2b-3c-4d-5e\r\nDEVURL=" + longUrl.toUtf8() +
          "\r\nFirstRun=0\r\nprevchannel=0\r\nWidgets=7\r\nWleft=-20\r\nWtop=900\r\n");
    const Settings s = Settings::load(path());
    EXPECT_EQ(s.udn, QStringLiteral("uuid:abc"));
    EXPECT_EQ(s.mac, QStringLiteral("00-1a-2b-3c-4d-5e"));
    EXPECT_EQ(s.devurl.size(), 2047);
    EXPECT_EQ(s.devurl, longUrl);
    EXPECT_FALSE(s.firstRun);
    EXPECT_FALSE(s.prevChannel);
    EXPECT_TRUE(s.widgets);
    EXPECT_EQ(s.wleft, -20);
    EXPECT_EQ(s.wtop, 900);
}

TEST_F(SettingsTest, NumbersThatDoNotParseTakeTheDefault) {
    // Empty, non-numeric and hex values fall back to their defaults, while Widgets=0 parses and so
    // gives false.
    write("[Settings]\nWleft=abc\nWtop=\nFirstrun=yes\nPrevChannel=0x1\nWidgets=0\n");
    const Settings s = Settings::load(path());
    EXPECT_EQ(s.wleft, 360);
    EXPECT_EQ(s.wtop, 14);
    EXPECT_TRUE(s.firstRun);
    EXPECT_TRUE(s.prevChannel);
    EXPECT_FALSE(s.widgets);
}

TEST_F(SettingsTest, NewFileHoldsTheKeysInTheOrderOfTheWrite) {
    Settings s;
    s.udn = QStringLiteral("uuid:abc");
    s.mac = QStringLiteral("00-1a-2b-3c-4d-5e");
    s.devurl = QStringLiteral("http://127.0.0.1:80/cers/api");
    s.firstRun = false;
    s.widgets = false;
    s.wleft = 100;
    s.wtop = 200;
    ASSERT_TRUE(s.save(path()));
    // A new file gets a [Settings] header and eight keys in a fixed order with CRLF ends, with
    // booleans written as 1 or 0.
    EXPECT_EQ(read(), QByteArray("[Settings]\r\nUdn=uuid:abc\r\nDevurl=http://127.0.0.1:80/cers/api\r\n"
                                 "PrevChannel=1\r\nWidgets=0\r\nFirstrun=0\r\nWleft=100\r\nWtop=200\r\n"
                                 "MAC=00-1a-2b-3c-4d-5e\r\n"));
    const Settings back = Settings::load(path());
    EXPECT_EQ(back.udn, s.udn);
    EXPECT_EQ(back.devurl, s.devurl);
    EXPECT_EQ(back.mac, s.mac);
    EXPECT_FALSE(back.firstRun);
    EXPECT_FALSE(back.widgets);
    EXPECT_EQ(back.wleft, 100);
}

TEST_F(SettingsTest, SaveKeepsTheFilesOtherContentAndKeyPositions) {
    write("[Other]\r\nx=1\r\n[settings]\r\n; note\r\nwtop=5\r\nUdn=old\r\n");
    Settings s;
    s.udn = QStringLiteral("new");
    ASSERT_TRUE(s.save(path()));
    // Keys the file already has are rewritten where they stand, keeping the spelling of their
    // names. The missing ones follow in write order, so Wtop is not repeated.
    EXPECT_EQ(read(), QByteArray("[Other]\r\nx=1\r\n[settings]\r\n; note\r\nwtop=14\r\nUdn=new\r\nDevurl=\r\n"
                                 "PrevChannel=1\r\nWidgets=1\r\nFirstrun=1\r\nWleft=360\r\nMAC=\r\n"));
}

TEST_F(SettingsTest, WakeAndAddressKeysFollowTheEightOnlyOnceTheyHoldSomething) {
    Settings s;
    s.udn = QStringLiteral("uuid:abc");
    s.wolmac = QStringLiteral("30-52-cb-cc-16-ee");
    s.location = QStringLiteral("http://10.0.5.20:52323/dmr.xml");
    ASSERT_TRUE(s.save(path()));
    // Wolmac and Location follow MAC only because they are set; Broadcast, still empty, is not
    // written.
    EXPECT_EQ(read(), QByteArray("[Settings]\r\nUdn=uuid:abc\r\nDevurl=\r\nPrevChannel=1\r\nWidgets=1\r\n"
                                 "Firstrun=1\r\nWleft=360\r\nWtop=14\r\nMAC=\r\nWolmac=30-52-cb-cc-16-ee\r\n"
                                 "Location=http://10.0.5.20:52323/dmr.xml\r\n"));
    const Settings back = Settings::load(path());
    EXPECT_EQ(back.wolmac, s.wolmac);
    EXPECT_EQ(back.location, s.location);
    EXPECT_TRUE(back.broadcast.isEmpty());

    // Another device chosen: the keys the file has are emptied, not left pointing at the old one.
    s.wolmac.clear();
    s.location.clear();
    s.broadcast = QStringLiteral("10.0.5.255");
    ASSERT_TRUE(s.save(path()));
    EXPECT_TRUE(read().endsWith("MAC=\r\nWolmac=\r\nLocation=\r\nBroadcast=10.0.5.255\r\n"))
        << read().toStdString();
}

TEST_F(SettingsTest, FailedSaveIsSilentAndLeavesTheOldFile) {
    write("[Settings]\r\nUdn=old\r\n");
    Settings s;
    s.udn = QStringLiteral("new");
    // A path inside a directory that does not exist gives false.
    EXPECT_FALSE(s.save(dir.filePath(QStringLiteral("missing/zappit.ini"))));
    if (geteuid() == 0)
        GTEST_SKIP() << "a read-only directory does not stop the superuser";
    // The directory loses its write permission; the save must then report false and leave the old
    // content.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(s.save(path()));
    // Write permission comes back before the read, so QTemporaryDir can delete the directory
    // afterwards.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(read(), QByteArray("[Settings]\r\nUdn=old\r\n"));
}

TEST(IniFile, FirstOfEqualKeysWinsAndValuesKeepInnerSpaces) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    // Section and key lookups ignore case, and the first of the two keys wins. The value loses
    // only its outer spaces, keeping the inner ones and its second '='.
    test::writeFileContents(path, "\xEF\xBB\xBF[S]\nk = a b = c \nK=second\n");
    const IniFile ini = IniFile::load(path);
    EXPECT_EQ(ini.readString(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("a b = c"));
    // A section the file lacks gives the supplied default.
    EXPECT_EQ(ini.readString(QStringLiteral("T"), QStringLiteral("k"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST_F(SettingsTest, LineBreakInAValueCannotSplitItsLine) {
    Settings s;
    s.firstRun = false;
    s.udn = QStringLiteral("uuid:tv\r\n[Settings]\r\nFirstrun=1\nMAC=x");
    ASSERT_TRUE(s.save(path()));
    const QList<QByteArray> lines = read().split('\n');
    EXPECT_EQ(lines.count(), 10); // the header and eight keys, then nothing after the last line end
    const Settings back = Settings::load(path());
    // Each CR and LF became a space, so the injected Firstrun and MAC lines stayed part of the Udn
    // value instead of being read as keys.
    EXPECT_EQ(back.udn, QStringLiteral("uuid:tv  [Settings]  Firstrun=1 MAC=x"));
    EXPECT_FALSE(back.firstRun);
    EXPECT_TRUE(back.mac.isEmpty());
}

} // namespace
} // namespace zappit
