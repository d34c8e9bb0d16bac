/*
 * Checks how Settings loads and saves the [Settings] section of its ini file. It covers defaults
 * for missing or unparsable values, names matched whatever their case, the order of written keys
 * and that every other byte of the file stays as it was. It also covers when optional keys appear,
 * owner-only access once credentials are stored, and refusal of anything that is not a regular
 * file of sane size. Each fixture test works on zappit.ini in a temporary folder of its own,
 * written and read back as raw bytes.
 */
#include "core/app/settings.h"
#include "core/platform/files/ini_file.h"
#include "support/fifo_guard.h"
#include "support/file_contents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

namespace zappit {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("zappit.ini")); }
    void write(const QByteArray& content) const { test::writeFileContents(path(), content); }
    QByteArray read() const { return test::fileContents(path()); }
    QTemporaryDir dir;
};

// A missing file yields the defaults: the window at 360 by 14 and all three flags on.
TEST_F(SettingsTest, MissingFileGivesDefaults) {
    const Settings s = Settings::load(path());
    EXPECT_TRUE(s.deviceUdn.isEmpty());
    EXPECT_TRUE(s.localMac.isEmpty());
    EXPECT_TRUE(s.deviceUrl.isEmpty());
    EXPECT_TRUE(s.firstRun);
    EXPECT_TRUE(s.prevChannel);
    EXPECT_TRUE(s.widgets);
    EXPECT_EQ(s.windowLeft, 360);
    EXPECT_EQ(s.windowTop, 14);
}

TEST_F(SettingsTest, ValuesAreReadAsWrittenWhateverTheCaseOfNames) {
    // The prefix is 17 characters long, so 2030 more make a URL of 2047 characters, which must
    // come back whole.
    const QString longUrl = QStringLiteral("http://127.0.0.1/") + QString(2047 - 17, QLatin1Char('x'));
    // Section and key names match whatever their case, and Widgets=7 is read as true.
    write("; kept\r\n[settings]\r\nUDN=uuid:abc\r\nmac=00-1a-2b-3c-4d-5e\r\nDEVURL=" + longUrl.toUtf8() +
          "\r\nFirstRun=0\r\nprevchannel=0\r\nWidgets=7\r\nWleft=-20\r\nWtop=900\r\n");
    const Settings s = Settings::load(path());
    EXPECT_EQ(s.deviceUdn, QStringLiteral("uuid:abc"));
    EXPECT_EQ(s.localMac, QStringLiteral("00-1a-2b-3c-4d-5e"));
    EXPECT_EQ(s.deviceUrl.size(), 2047);
    EXPECT_EQ(s.deviceUrl, longUrl);
    EXPECT_FALSE(s.firstRun);
    EXPECT_FALSE(s.prevChannel);
    EXPECT_TRUE(s.widgets);
    EXPECT_EQ(s.windowLeft, -20);
    EXPECT_EQ(s.windowTop, 900);
}

TEST_F(SettingsTest, NumbersThatDoNotParseTakeTheDefault) {
    // Only plain decimal numbers parse: letters, an empty value, yes and 0x1 all leave the
    // default, while Widgets=0 is a valid off.
    write("[Settings]\nWleft=abc\nWtop=\nFirstrun=yes\nPrevChannel=0x1\nWidgets=0\n");
    const Settings s = Settings::load(path());
    EXPECT_EQ(s.windowLeft, 360);
    EXPECT_EQ(s.windowTop, 14);
    EXPECT_TRUE(s.firstRun);
    EXPECT_TRUE(s.prevChannel);
    EXPECT_FALSE(s.widgets);
}

TEST_F(SettingsTest, NewFileHoldsTheKeysInTheOrderOfTheWrite) {
    Settings s;
    s.deviceUdn = QStringLiteral("uuid:abc");
    s.localMac = QStringLiteral("00-1a-2b-3c-4d-5e");
    s.deviceUrl = QStringLiteral("http://127.0.0.1:80/cers/api");
    s.firstRun = false;
    s.widgets = false;
    s.windowLeft = 100;
    s.windowTop = 200;
    ASSERT_TRUE(s.save(path()));
    // Keys come in the order of the write, with CRLF line ends.
    EXPECT_EQ(read(), QByteArray("[Settings]\r\nUdn=uuid:abc\r\nDevurl=http://127.0.0.1:80/cers/api\r\n"
                                 "PrevChannel=1\r\nWidgets=0\r\nFirstrun=0\r\nWleft=100\r\nWtop=200\r\n"
                                 "MAC=00-1a-2b-3c-4d-5e\r\n"));
    const Settings back = Settings::load(path());
    EXPECT_EQ(back.deviceUdn, s.deviceUdn);
    EXPECT_EQ(back.deviceUrl, s.deviceUrl);
    EXPECT_EQ(back.localMac, s.localMac);
    EXPECT_FALSE(back.firstRun);
    EXPECT_FALSE(back.widgets);
    EXPECT_EQ(back.windowLeft, 100);
}

TEST_F(SettingsTest, SaveKeepsTheFilesOtherContentAndKeyPositions) {
    write("[Other]\r\nx=1\r\n[settings]\r\n; note\r\nwtop=5\r\nUdn=old\r\n");
    Settings s;
    s.deviceUdn = QStringLiteral("new");
    ASSERT_TRUE(s.save(path()));
    // Existing keys are updated where they stand and keep their spelling. Other sections and
    // comments stay, and the missing keys follow the section's last key.
    EXPECT_EQ(read(), QByteArray("[Other]\r\nx=1\r\n[settings]\r\n; note\r\nwtop=14\r\nUdn=new\r\nDevurl=\r\n"
                                 "PrevChannel=1\r\nWidgets=1\r\nFirstrun=1\r\nWleft=360\r\nMAC=\r\n"));
}

TEST_F(SettingsTest, CredentialsComeAfterTheEightKeysAndMakeTheFilePrivate) {
    write("[Settings]\r\nUdn=uuid:abc\r\nDevurl=\r\nPrevChannel=1\r\nWidgets=1\r\nFirstrun=0\r\n"
          "Wleft=1\r\nWtop=2\r\nMAC=\r\n");
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ReadOther);
    Settings s = Settings::load(path());
    EXPECT_TRUE(s.cookie.isEmpty()) << "a file of an earlier version holds none";
    ASSERT_TRUE(s.save(path()));
    // With no credential set and no credential keys in the file, nothing is added and the file
    // keeps its wider read access.
    EXPECT_FALSE(read().contains("Cookie")) << "no credential, no new keys";
    EXPECT_TRUE(QFile::permissions(path()).testFlag(QFileDevice::ReadOther));

    s.cookie = QStringLiteral("auth=0123abcd");
    s.cookieExpiry = QDateTime(QDate(2026, 12, 27), QTime(3, 4, 5), Qt::UTC);
    s.preSharedKey = QStringLiteral("sesame");
    ASSERT_TRUE(s.save(path()));
    EXPECT_EQ(read(), QByteArray("[Settings]\r\nUdn=uuid:abc\r\nDevurl=\r\nPrevChannel=1\r\nWidgets=1\r\n"
                                 "Firstrun=0\r\nWleft=1\r\nWtop=2\r\nMAC=\r\nCookie=auth=0123abcd\r\n"
                                 "CookieExpiry=2026-12-27T03:04:05Z\r\nPsk=sesame\r\n"));
    // Qt's permission flags are hex, so 0x0777 selects the user, group and other bits, and 0x0600
    // is read and write for the user alone.
    EXPECT_EQ(int(QFile::permissions(path()) & 0x0777), 0x0600) << "rw for the owner only";
    const Settings back = Settings::load(path());
    EXPECT_EQ(back.cookie, s.cookie);
    EXPECT_EQ(back.cookieExpiry, s.cookieExpiry);
    EXPECT_EQ(back.preSharedKey, s.preSharedKey);

    Settings cleared = back;
    cleared.cookie.clear();
    cleared.preSharedKey.clear();
    ASSERT_TRUE(cleared.save(path()));
    // Keys once written stay in the file and are emptied. The expiry is written empty too, though
    // cleared still holds the date loaded back.
    EXPECT_TRUE(read().endsWith("MAC=\r\nCookie=\r\nCookieExpiry=\r\nPsk=\r\n")) << read().toStdString();
}

TEST_F(SettingsTest, WakeAndAddressKeysFollowTheEightOnlyOnceTheyHoldSomething) {
    Settings s;
    s.deviceUdn = QStringLiteral("uuid:abc");
    s.deviceMac = QStringLiteral("30-52-cb-cc-16-ee");
    s.location = QStringLiteral("http://10.0.5.20:52323/dmr.xml");
    ASSERT_TRUE(s.save(path()));
    // Wolmac, Location and Broadcast are added after the eight keys only when they hold a value.
    EXPECT_EQ(read(), QByteArray("[Settings]\r\nUdn=uuid:abc\r\nDevurl=\r\nPrevChannel=1\r\nWidgets=1\r\n"
                                 "Firstrun=1\r\nWleft=360\r\nWtop=14\r\nMAC=\r\nWolmac=30-52-cb-cc-16-ee\r\n"
                                 "Location=http://10.0.5.20:52323/dmr.xml\r\n"));
    const Settings back = Settings::load(path());
    EXPECT_EQ(back.deviceMac, s.deviceMac);
    EXPECT_EQ(back.location, s.location);
    EXPECT_TRUE(back.broadcast.isEmpty());

    // Another device chosen: the keys the file has are emptied, not left pointing at the old one.
    s.deviceMac.clear();
    s.location.clear();
    s.broadcast = QStringLiteral("10.0.5.255");
    ASSERT_TRUE(s.save(path()));
    EXPECT_TRUE(read().endsWith("MAC=\r\nWolmac=\r\nLocation=\r\nBroadcast=10.0.5.255\r\n"))
        << read().toStdString();
}

// Only an address the user typed is trusted with credentials. An earlier version kept only typed ones,
// so its Location still counts as typed; one learned at a connection says it was not.
TEST_F(SettingsTest, ALearnedLocationSaysSoAndAnEarlierFilesLocationCountsAsTyped) {
    write("[Settings]\r\nUdn=uuid:abc\r\nDevurl=\r\nPrevChannel=1\r\nWidgets=1\r\nFirstrun=0\r\n"
          "Wleft=1\r\nWtop=2\r\nMAC=\r\nLocation=http://10.0.5.20:52323/dmr.xml\r\n");
    Settings s = Settings::load(path());
    // A file with no LocationTyped key is read as typed, and saving it adds no such key.
    EXPECT_TRUE(s.locationTyped);
    ASSERT_TRUE(s.save(path()));
    EXPECT_TRUE(read().endsWith("MAC=\r\nLocation=http://10.0.5.20:52323/dmr.xml\r\n"))
        << read().toStdString();

    s.location = QStringLiteral("http://192.168.1.9:52323/dmr.xml");
    s.locationTyped = false;
    ASSERT_TRUE(s.save(path()));
    // A learned location adds LocationTyped=0 after it.
    EXPECT_TRUE(read().endsWith("Location=http://192.168.1.9:52323/dmr.xml\r\nLocationTyped=0\r\n"))
        << read().toStdString();
    EXPECT_FALSE(Settings::load(path()).locationTyped);

    s.locationTyped = true;
    ASSERT_TRUE(s.save(path()));
    EXPECT_TRUE(Settings::load(path()).locationTyped);
}

TEST_F(SettingsTest, IdleWakeSecondsIsWrittenOnlyOnceItDiffersFromSixty) {
    Settings s;
    s.deviceUdn = QStringLiteral("uuid:abc");
    ASSERT_TRUE(s.save(path()));
    EXPECT_FALSE(read().contains("IdleWakeSeconds")) << "the default leaves the file as it was";
    // The default of 60 is not written, and a load without the key gives 60.
    EXPECT_EQ(Settings::load(path()).idleWakeSeconds, 60);

    s.idleWakeSeconds = 0;
    ASSERT_TRUE(s.save(path()));
    EXPECT_TRUE(read().endsWith("MAC=\r\nIdleWakeSeconds=0\r\n")) << read().toStdString();
    EXPECT_EQ(Settings::load(path()).idleWakeSeconds, 0);
    s.idleWakeSeconds = 60;
    ASSERT_TRUE(s.save(path()));
    EXPECT_TRUE(read().endsWith("IdleWakeSeconds=60\r\n")) << "a key the file has is kept up to date";

    const struct {
        const char* value;
        int read;
    } cases[] = {{"900", 900}, {"-5", 60}, {"86401", 60}, {"soon", 60}, {"86400", 86400}};
    for (const auto& c : cases) {
        write(QByteArray("[Settings]\r\nUdn=x\r\nIdleWakeSeconds=") + c.value + "\r\n");
        EXPECT_EQ(Settings::load(path()).idleWakeSeconds, c.read) << c.value;
    }
}

TEST_F(SettingsTest, FailedSaveIsSilentAndLeavesTheOldFile) {
    write("[Settings]\r\nUdn=old\r\n");
    Settings s;
    s.deviceUdn = QStringLiteral("new");
    // Saving into a folder that does not exist returns false.
    EXPECT_FALSE(s.save(dir.filePath(QStringLiteral("missing/zappit.ini"))));
    if (geteuid() == 0)
        GTEST_SKIP() << "a read-only directory does not stop the superuser";
    // A folder its owner cannot write makes the save fail, and the old file must keep its bytes.
    // Write access is given back so the file can be read and the folder removed.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(s.save(path()));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(read(), QByteArray("[Settings]\r\nUdn=old\r\n"));
}

TEST(IniFile, FirstOfEqualKeysWinsAndValuesKeepInnerSpaces) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    // A UTF-8 byte order mark is skipped and names match whatever their case. The value is split
    // at the first = and trimmed only at its ends, and the later K is ignored.
    test::writeFileContents(path, "\xEF\xBB\xBF[S]\nk = a b = c \nK=second\n");
    const IniFile ini = IniFile::load(path);
    EXPECT_EQ(ini.readString(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("a b = c"));
    // A section the file lacks gives the default passed in.
    EXPECT_EQ(ini.readString(QStringLiteral("T"), QStringLiteral("k"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST_F(SettingsTest, LineBreakInAValueCannotSplitItsLine) {
    Settings s;
    s.firstRun = false;
    s.deviceUdn = QStringLiteral("uuid:tv\r\n[Settings]\r\nFirstrun=1\nMAC=x");
    ASSERT_TRUE(s.save(path()));
    const QList<QByteArray> lines = read().split('\n');
    EXPECT_EQ(lines.count(), 10); // the header and eight keys, then nothing after the last line end
    const Settings back = Settings::load(path());
    // Each CR and each LF became a space, so a CRLF pair gives two spaces and the lone LF one, and
    // none of the injected keys took effect.
    EXPECT_EQ(back.deviceUdn, QStringLiteral("uuid:tv  [Settings]  Firstrun=1 MAC=x"));
    EXPECT_FALSE(back.firstRun);
    EXPECT_TRUE(back.localMac.isEmpty());
}

// What a save of the default settings adds to a file without them, in the order of the write.
const QByteArray kDefaultKeys =
    "Udn=\r\nDevurl=\r\nPrevChannel=1\r\nWidgets=1\r\nFirstrun=1\r\nWleft=360\r\nWtop=14\r\nMAC=\r\n";

// Raw bytes before a save of default settings, and the exact bytes expected after it.
struct KeptCase {
    const char* what;
    QByteArray before;
    QByteArray after;
};

TEST_F(SettingsTest, SaveWritesBackEveryLineItDidNotChangeByteForByte) {
    // New keys use CRLF even in an LF file, and they go after the section's last key, ahead of its
    // blank line. A last line lacking its end gets one before the new section, and a repeated
    // section name is left as it was.
    const KeptCase cases[] = {
        {"bytes that are not UTF-8 in another section and a comment",
         "[Other]\r\nname=caf\xe9\r\n; \xff\xfe\x80\r\n",
         "[Other]\r\nname=caf\xe9\r\n; \xff\xfe\x80\r\n[Settings]\r\n" + kDefaultKeys},
        {"LF line ends, blank lines and spacing; new keys ahead of the blank line",
         "[Other]\nk = v \n\n[Settings]\nWtop = 14\n\n[Last]\nx=1\n",
         "[Other]\nk = v \n\n[Settings]\nWtop = 14\nUdn=\r\nDevurl=\r\nPrevChannel=1\r\nWidgets=1\r\n"
         "Firstrun=1\r\nWleft=360\r\nMAC=\r\n\n[Last]\nx=1\n"},
        {"a last line without a line end", "[Other]\r\nx=1",
         "[Other]\r\nx=1\r\n[Settings]\r\n" + kDefaultKeys},
        {"byte order mark, repeated keys and sections",
         "\xEF\xBB\xBF[Other]\r\nx=1\r\nX=2\r\n[Settings]\r\nUdn=\r\nudn=dup\r\n[other]\r\ny=\xc0\r\n",
         "\xEF\xBB\xBF[Other]\r\nx=1\r\nX=2\r\n[Settings]\r\nUdn=\r\nudn=dup\r\nDevurl=\r\nPrevChannel=1\r\n"
         "Widgets=1\r\nFirstrun=1\r\nWleft=360\r\nWtop=14\r\nMAC=\r\n[other]\r\ny=\xc0\r\n"},
    };
    for (const KeptCase& c : cases) {
        write(c.before);
        ASSERT_TRUE(Settings().save(path())) << c.what;
        EXPECT_EQ(read(), c.after) << c.what;
    }
}

TEST_F(SettingsTest, SaveKeepsAFileOfRandomBytesAsItWas) {
    // A fixed seed makes the megabyte of noise the same on every run. With every [ replaced, no
    // line can open a section, and the final line end lets the appended section start on a line of
    // its own.
    std::mt19937 random(15);
    QByteArray noise(1 << 20, '\0');
    for (char& byte : noise)
        byte = char(random() & 0xff);
    noise.replace('[', 'x');
    noise += '\n';
    write(noise);
    ASSERT_TRUE(Settings().save(path()));
    // EXPECT_TRUE on == keeps a failure from printing both megabyte values.
    EXPECT_TRUE(read() == noise + "[Settings]\r\n" + kDefaultKeys);
}

TEST_F(SettingsTest, AMillionKeysOfAnotherProgramLoadAndSaveBackWhole) {
    QByteArray foreign = "[Foreign]\r\n";
    // A million keys of another section check that load and save cope with a large file and keep
    // the foreign section whole.
    for (int i = 0; i < 1000000; ++i)
        foreign += "k" + QByteArray::number(i) + "=1\r\n";
    write(foreign + "[Settings]\r\nUdn=uuid:tv\r\n");
    Settings s = Settings::load(path());
    EXPECT_EQ(s.deviceUdn, QStringLiteral("uuid:tv"));
    ASSERT_TRUE(s.save(path()));
    EXPECT_TRUE(read() == foreign + "[Settings]\r\nUdn=uuid:tv\r\nDevurl=\r\nPrevChannel=1\r\nWidgets=1\r\n"
                                    "Firstrun=1\r\nWleft=360\r\nWtop=14\r\nMAC=\r\n");
}

// make builds, at the given path, one kind of object that is not a regular file.
struct UnreadableCase {
    const char* what;
    std::function<void(const QString&)> make;
    // True while the thing at the path is still what make() put there.
    std::function<bool(const QString&)> unchanged;
};

mode_t fileType(const QString& path) {
    struct stat info {};
    // lstat reports a symbolic link as itself, not its target; a missing path gives 0.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

TEST_F(SettingsTest, WhatIsNotARegularFileOfSaneSizeIsNeitherReadNorReplaced) {
    // One byte above 16 MiB: 16 * 1024 * 1024 + 1 = 16777217.
    constexpr qint64 kTooLarge = 16 * 1024 * 1024 + 1;
    const UnreadableCase cases[] = {
        {"a directory", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); },
         [](const QString& p) { return fileType(p) == S_IFDIR; }},
        {"a link to an endless device",
         [](const QString& p) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p)); },
         [](const QString& p) { return QFileInfo(p).symLinkTarget() == QStringLiteral("/dev/zero"); }},
        {"a file over 16 MB",
         [](const QString& p) {
             test::writeFileContents(p, "[Settings]\r\nUdn=uuid:tv\r\n");
             ASSERT_TRUE(QFile::resize(p, kTooLarge));
         },
         [](const QString& p) { return QFileInfo(p).size() == kTooLarge; }},
    };
    for (const UnreadableCase& c : cases) {
        // Each case gets a folder of its own, since what it makes there is left in place.
        QTemporaryDir place;
        const QString at = place.filePath(QStringLiteral("zappit.ini"));
        c.make(at);
        const Settings s = Settings::load(at);
        EXPECT_TRUE(s.deviceUdn.isEmpty()) << c.what;
        EXPECT_TRUE(s.firstRun) << c.what;
        // Load gives the defaults, save refuses, and the object must remain as make left it.
        EXPECT_FALSE(s.save(at)) << c.what;
        EXPECT_TRUE(c.unchanged(at)) << c.what;
    }
}

TEST_F(SettingsTest, AFifoAsTheFileNeitherHoldsTheStartNorIsReplaced) {
    const test::FifoGuard fifo(path());
    Settings loaded;
    loaded.deviceUdn = QStringLiteral("not loaded");
    // The deadline turns a load or save that blocks on opening the FIFO into a failure instead of
    // a hung run. The preset values show that the calls really assigned their results.
    EXPECT_TRUE(fifo.runsWithin([&] { loaded = Settings::load(path()); }, std::chrono::seconds(2)));
    EXPECT_TRUE(loaded.deviceUdn.isEmpty());
    bool saved = true;
    EXPECT_TRUE(fifo.runsWithin([&] { saved = Settings().save(path()); }, std::chrono::seconds(2)));
    EXPECT_FALSE(saved);
    EXPECT_EQ(fileType(path()), mode_t(S_IFIFO));
}

} // namespace
} // namespace zappit
