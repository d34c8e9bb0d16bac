// Filling the working codes from a default set or the device's command list.
#include "core/commands/default_command_set.h"

#include "support/scoped_zappit_home.h"
#include "core/commands/slot_codes.h"
#include "core/device/device_session.h"
#include "support/fake_device_platform.h"
#include "support/command_set_texts.h"
#include "core/platform/http/xml_document.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace zappit;

// Reads the working code, the one the default sets fill, not the active one the remote sends.
QString codeOf(const CommandSlots& slots, CommandSlot slot) {
    return slots.workingCode(slot);
}

// Wraps command elements in the root element of a command list document.
QByteArray commandList(const QByteArray& commands) {
    return "<?xml version=\"1.0\"?><remoteCommandList>" + commands + "</remoteCommandList>";
}

// Records what the buttons tell the user.
struct Messages {
    // Each message handed to the sink, in the order it was given.
    std::vector<CommandSetMessage> told;
    // The lambda captures this, so the Messages object must outlive every DefaultCommandSet it is
    // handed to.
    DefaultCommandSet::MessageSink sink() {
        return [this](const CommandSetMessage& message) { told.push_back(message); };
    }
};

// A default set in a program folder of its own, next to a session without a device.
class DefaultSetTest : public ::testing::Test {
protected:
    // session is built from platform, so platform must be declared before it. Ircc_Xml is the
    // folder where writeSet puts the set files.
    DefaultSetTest() : session(platform) { QDir(home.path("")).mkpath(QStringLiteral("Ircc_Xml")); }

    // Writes the file that DefaultCommandSet::fileName gives for that source inside Ircc_Xml.
    void writeSet(int source, const QByteArray& bytes) {
        home.write(QStringLiteral("Ircc_Xml/") + DefaultCommandSet::fileName(source), bytes);
    }
    // A new DefaultCommandSet is built for each call, over the fixture's own slots, session and
    // message sink.
    bool apply(int source) { return DefaultCommandSet(slots, session, messages.sink()).apply(source); }

    ScopedZappitHome home;
    zappit::testing::FakeDevicePlatform platform;
    DeviceSession session;
    CommandSlots slots;
    Messages messages;
};

// One fill case: the command elements, the slot to check, and the working code it must end with
// ("-" when nothing matched).
struct MatchCase {
    const char* what;
    QByteArray commands;
    CommandSlot slot;
    QString expected;
};

// Names match case-sensitively, either as they stand or after an exact "STR:" prefix. The first
// match in document order wins, the value is kept byte for byte (even when empty), and command
// elements count at any depth. Elements with any other tag are ignored.
TEST(DefaultCommandSetFill, MatchesNamesExactlyAndTakesTheFirstMatch) {
    const MatchCase cases[] = {
        {"plain name", R"(<command name="Num5" value="five"/>)", CommandSlot::Num5, "five"},
        {"prefixed name", R"(<command name="STR:Up" value="up"/>)", CommandSlot::Up, "up"},
        {"prefixed first", R"(<command name="STR:Up" value="a"/><command name="Up" value="b"/>)",
         CommandSlot::Up, "a"},
        {"plain first", R"(<command name="Up" value="b"/><command name="STR:Up" value="a"/>)",
         CommandSlot::Up, "b"},
        {"twice", R"(<command name="Mute" value="1"/><command name="Mute" value="2"/>)", CommandSlot::Mute,
         "1"},
        {"other case", R"(<command name="channelup" value="x"/>)", CommandSlot::ChannelUp, "-"},
        {"other prefix case", R"(<command name="str:Up" value="x"/>)", CommandSlot::Up, "-"},
        {"value as it stands", R"(<command name="Red" value=" a b "/>)", CommandSlot::Red, " a b "},
        {"empty value", R"(<command name="Red" value=""/>)", CommandSlot::Red, ""},
        {"at any depth", R"(<group><command name="Wide" value="w"/></group>)", CommandSlot::Wide, "w"},
        {"other elements ignored", R"(<cmd name="Wide" value="w"/>)", CommandSlot::Wide, "-"},
    };
    // Fresh slots for each case, so one case's fill cannot leak into the next.
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        CommandSlots slots;
        DefaultCommandSet::fill(slots, XmlDocument::parse(commandList(c.commands)));
        EXPECT_EQ(codeOf(slots, c.slot), c.expected);
    }
}

// Every slot without a matching command gets the marker "-", so one command changes all 52 working
// codes.
TEST(DefaultCommandSetFill, OneCommandLeavesTheOther51AtTheMarker) {
    CommandSlots slots;
    DefaultCommandSet::fill(slots, XmlDocument::parse(commandList(R"(<command name="Num5" value="five"/>)")));
    QStringList expected(CommandSlotTable::kSlotCount, QStringLiteral("-"));
    expected[CommandSlotTable::index(CommandSlot::Num5)] = QStringLiteral("five");
    // workingCodes lists the 52 codes in table order, so one comparison covers the whole table.
    EXPECT_EQ(workingCodes(slots), expected);
    // Only the working codes change: the remote goes on sending what it sent.
    EXPECT_EQ(slots.activeCode(CommandSlot::Num5), CommandSlotTable::defaultCode(CommandSlot::Num5));
}

TEST(DefaultCommandSetFill, AnIncompleteCommandStopsAndKeepsTheRowsBefore) {
    struct Case {
        const char* what;
        QByteArray commands;
        CommandSlot lastFilled; // nothing filled when it is the first slot and expectFirst is false
        bool anyFilled;
    };
    // The first case stops at Audio, after Analog got "a" and AppliCast got "b". In the two
    // nameless cases, the slot checked after the nameless command throws. That is the first slot
    // without a match earlier in the list.
    const Case cases[] = {
        // Analog (row 0) and AppliCast come before Audio in the table; Audio's match has no value.
        {"matching command without value",
         R"(<command name="Analog" value="a"/><command name="AppliCast" value="b"/><command name="Audio"/>)",
         CommandSlot::AppliCast, true},
        // Every slot examines the list from its start, so a nameless command stops the first slot
        // that does not match before it.
        {"command without name", R"(<command name="Analog" value="a"/><command value="x"/>)",
         CommandSlot::Analog, true},
        {"nameless first", R"(<command value="x"/><command name="Analog" value="a"/>)", CommandSlot::Analog,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandSlots slots;
        // Yellow is edited beforehand and is not reached before the throw in any case, so it shows
        // that later slots are left as they were.
        slots.setWorkingCode(CommandSlot::Yellow, QStringLiteral("kept"));
        // The Error must propagate out of fill. Catching it is left to apply, which turns it into
        // a message.
        EXPECT_THROW(DefaultCommandSet::fill(slots, XmlDocument::parse(commandList(c.commands))), Error);
        // Slots filled before the error keep their new codes, and nothing is rolled back.
        if (c.anyFilled)
            EXPECT_EQ(codeOf(slots, c.lastFilled), c.lastFilled == CommandSlot::Analog ? "a" : "b");
        else
            EXPECT_EQ(codeOf(slots, CommandSlot::Analog), CommandSlotTable::defaultCode(CommandSlot::Analog));
        EXPECT_EQ(codeOf(slots, CommandSlot::Yellow), "kept");
    }
}

// A readable set returns true and shows no message. Slots the file does not name get "-".
TEST_F(DefaultSetTest, AFileSetFillsTheTableSilently) {
    writeSet(DefaultCommandSet::BdPlayer, commandList(R"(<command name="Play" value="p"/>)"));
    EXPECT_TRUE(apply(DefaultCommandSet::BdPlayer));
    EXPECT_EQ(codeOf(slots, CommandSlot::Play), "p");
    EXPECT_EQ(codeOf(slots, CommandSlot::Stop), "-");
    EXPECT_TRUE(messages.told.empty());
}

// The same Num5 edit is made before each source to show that every source clears it.
TEST_F(DefaultSetTest, AMissingFileIsToldByNameThenEverySlotIsCleared) {
    const struct {
        int source;
        const char* file;
    } sets[] = {{DefaultCommandSet::Bravia, "Bravia_default.xml"},
                {DefaultCommandSet::BdPlayer, "BD_default.xml"},
                {DefaultCommandSet::AvReceiver, "AVReceiver_default.xml"}};
    for (const auto& set : sets) {
        SCOPED_TRACE(set.file);
        messages.told.clear();
        slots.setWorkingCode(CommandSlot::Num5, QStringLiteral("edited"));
        // A missing file still counts as applied, so apply returns true and the slots end cleared,
        // not left as edited.
        EXPECT_TRUE(apply(set.source));
        ASSERT_EQ(messages.told.size(), 1u);
        EXPECT_EQ(messages.told[0].icon, CommandSetMessage::Icon::Warning);
        EXPECT_EQ(messages.told[0].caption, "Warning");
        // The message names the file of the source chosen, so each of the three sources is
        // checked.
        EXPECT_EQ(messages.told[0].text,
                  QStringLiteral("Error reading default command list file.\nMake sure ") + set.file +
                      " exist in\nIrcc_Xml directory.");
        EXPECT_EQ(workingCodes(slots), QStringList(CommandSlotTable::kSlotCount, QStringLiteral("-")));
    }
    // Clearing touches only working codes, and the active code Num5 sends stays the default.
    EXPECT_EQ(slots.activeCode(CommandSlot::Num5), CommandSlotTable::defaultCode(CommandSlot::Num5));
}

// A cut-off document is treated like a missing file: every working code becomes "-". Unlike a
// missing file, no message is shown.
TEST_F(DefaultSetTest, AFileThatIsNoCommandListClearsTheTableWithoutAWord) {
    writeSet(DefaultCommandSet::Bravia, "<remoteCommandList><command name=\"Up\" value=");
    EXPECT_TRUE(apply(DefaultCommandSet::Bravia));
    EXPECT_TRUE(messages.told.empty());
    EXPECT_EQ(workingCodes(slots), QStringList(CommandSlotTable::kSlotCount, QStringLiteral("-")));
}

// Walked in table order, Analog gets "a" and AppliCast has no match and gets "-". At Blue the
// matching command has no value, so fill throws. Blue keeps its default, apply returns false, and
// the text names no file.
TEST_F(DefaultSetTest, AnIncompleteFileIsReportedAsAFileError) {
    writeSet(DefaultCommandSet::AvReceiver,
             commandList(R"(<command name="Analog" value="a"/><command name="Blue"/>)"));
    EXPECT_FALSE(apply(DefaultCommandSet::AvReceiver));
    ASSERT_EQ(messages.told.size(), 1u);
    EXPECT_EQ(messages.told[0].caption, "Warning");
    EXPECT_EQ(messages.told[0].text, "Error reading default command list file.");
    EXPECT_EQ(codeOf(slots, CommandSlot::Analog), "a");
    EXPECT_EQ(codeOf(slots, CommandSlot::AppliCast), "-");
    EXPECT_EQ(codeOf(slots, CommandSlot::Blue), CommandSlotTable::defaultCode(CommandSlot::Blue));
}

// The fake platform has no device, so the list request fails. That gives one warning and leaves
// every working code, including the edit, as it was.
TEST_F(DefaultSetTest, AutodetectWithoutADeviceTellsTheDeviceErrorAndChangesNothing) {
    slots.setWorkingCode(CommandSlot::Num5, QStringLiteral("edited"));
    const QStringList before = workingCodes(slots);
    EXPECT_FALSE(apply(DefaultCommandSet::Autodetect));
    ASSERT_EQ(messages.told.size(), 1u);
    EXPECT_EQ(messages.told[0].icon, CommandSetMessage::Icon::Warning);
    EXPECT_EQ(messages.told[0].text, kDeviceListErrorText);
    EXPECT_EQ(workingCodes(slots), before);
}

// Only a 200 answer whose body holds at least one command counts, for both the XML and the REST
// session. Any other status, body shape or empty list gives the device error and no change. The
// 403 case with a list body shows that the status is checked before the body.
TEST(AutodetectAnswers, OnlyACommandListChangesTheCodesAnythingElseIsTheDeviceError) {
    const QByteArray list = commandList(R"(<command name="Num5" value="AAAAAQAAAAEAAAAEAw=="/>)");
    const QByteArray restList = R"({"id":1,"result":[{"bundled":true,"type":"IR_REMOTE_BUNDLE_TYPE_AEP_N"},)"
                                R"([{"name":"Num5","value":"AAAAAQAAAAEAAAAEAw=="}]]})";
    const struct {
        const char* what;
        bool rest;
        long status;
        QByteArray body;
        bool isList;
    } cases[] = {
        {"200 with a command list", false, 200, list, true},
        {"403 refusal", false, 403, "", false},
        {"403 whose page looks like a list", false, 403, list, false},
        {"500 SOAP fault", false, 500,
         R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><s:Fault>)"
         R"(<faultstring>UPnPError</faultstring></s:Fault></s:Body></s:Envelope>)",
         false},
        {"404 page", false, 404, "<html><body>Not Found</body></html>", false},
        {"200 HTML page", false, 200, "<html><head><title>Router</title></head><body>Log in</body></html>",
         false},
        {"200 HTML that is not XML", false, 200, "<!DOCTYPE html><html><p>Log in<br></html>", false},
        {"200 JSON", false, 200, R"({"result":[]})", false},
        {"200 empty body", false, 200, "", false},
        {"200 XML without a command", false, 200, "<remoteCommandList/>", false},
        {"REST list", true, 200, restList, true},
        {"REST error member", true, 200, R"({"id":1,"error":[403,"Forbidden"]})", false},
        {"REST empty list", true, 200, R"({"id":1,"result":[{},[]]})", false},
        {"REST 500", true, 500, restList, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every request gets the same canned status and body, and the requests are recorded for
        // the count below.
        zappit::testing::CannedAnswerPlatform platform;
        platform.answer.status = c.status;
        platform.answer.body = c.body;
        DeviceSession session(platform);
        // Which URL is set chooses whether the REST or the XML path is asked.
        if (c.rest)
            session.restBaseUrl = QStringLiteral("http://127.0.0.1:52323/sony");
        else
            session.baseUrl = QStringLiteral("http://127.0.0.1:50001/sony");
        CommandSlots slots;
        slots.setWorkingCode(CommandSlot::Num5, QStringLiteral("edited"));
        slots.setWorkingCode(CommandSlot::Mute, QStringLiteral("kept"));
        const QStringList before = workingCodes(slots);
        Messages messages;

        // apply returns true only when a list was used.
        EXPECT_EQ(DefaultCommandSet(slots, session, messages.sink()).apply(DefaultCommandSet::Autodetect),
                  c.isList);

        // Exactly one request per Autodetect: a failed answer is not retried on another path.
        ASSERT_EQ(platform.requests.size(), 1u);
        ASSERT_EQ(messages.told.size(), 1u);
        if (c.isList) {
            EXPECT_EQ(messages.told[0].text, kAutodetectReadyText);
            EXPECT_EQ(codeOf(slots, CommandSlot::Num5), "AAAAAQAAAAEAAAAEAw==");
            // Mute was edited but is not in the list, so a used list resets it to "-" like a file
            // set does.
            EXPECT_EQ(codeOf(slots, CommandSlot::Mute), "-");
        } else {
            EXPECT_EQ(messages.told[0].icon, CommandSetMessage::Icon::Warning);
            EXPECT_EQ(messages.told[0].caption, "Warning");
            EXPECT_EQ(messages.told[0].text, kDeviceListErrorText);
            EXPECT_EQ(workingCodes(slots), before);
        }
    }
}

// Message texts break lines with bare LF only and have at least two breaks.
TEST(DefaultCommandSetTexts, BreakLinesWithoutStrayCarriageReturns) {
    for (const QString& text : {DefaultCommandSet::deviceErrorText, DefaultCommandSet::readyText,
                                DefaultCommandSet::missingFileText(DefaultCommandSet::Bravia)}) {
        EXPECT_FALSE(text.contains(QLatin1Char('\r'))) << text.toStdString();
        EXPECT_GE(text.count(QLatin1Char('\n')), 2) << text.toStdString();
    }
}

} // namespace
