// Autodetection and the editor's OK against simulated devices. Runs inside scripts/netns-run.
#include "ui/windows/command_editor_window.h"
#include "core/commands/command_slots.h"
#include "core/commands/default_command_set.h"
#include "support/scoped_zappit_home.h"
#include "core/commands/slot_codes.h"
#include "core/device/device_connector.h"
#include "core/device/device_controller.h"
#include "core/device/device_session.h"
#include "core/device/system_device_platform.h"
#include "support/command_set_texts.h"
#include "support/fixtures.h"
#include "support/sim_device.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace zappit;
using zappit::test::SimulatedDevice;

// Runs against simulated devices on a real socket through SystemDevicePlatform. SetUp skips each
// test unless it runs inside the private network namespace. clientId and clientName are the values
// checked later in the request headers.
class AutodetectTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!SimulatedDevice::insidePrivateNetwork())
            GTEST_SKIP() << "run inside scripts/netns-run";
        session.clientId = QStringLiteral("TVSideView:00-11-22-33-44-55");
        session.clientName = QStringLiteral("Zappit");
    }
    // Builds a temporary DefaultCommandSet over the fixture's slots and session and applies
    // Autodetect. Every message it gives is appended to told, and its boolean outcome is returned.
    bool autodetect() {
        return DefaultCommandSet(slots, session, [this](const CommandSetMessage& m) { told.push_back(m); })
            .apply(DefaultCommandSet::Autodetect);
    }

    SystemDevicePlatform platform;
    DeviceSession session{platform};
    CommandSlots slots;
    std::vector<CommandSetMessage> told;
};

TEST_F(AutodetectTest, FillsEverySlotTheDeviceListsAndMarksTheRest) {
    using S = CommandSlot;
    // Codes copied from the captured lists (tv, bd) and the receiver's collected codes (avr); the
    // TV lists every slot, the player 32 of them, the receiver 30.
    const struct {
        sim::DeviceKind kind;
        const char* name;
        std::initializer_list<ExpectedSlotCode> codes;
        // markers is the number of slots the check expects to be marked as not listed by the
        // device. The sample entries with "-" are such marks. The TV lists every slot, so its
        // count is 0.
        qsizetype markers;
    } kinds[] = {{sim::DeviceKind::Tv,
                  "tv",
                  {{S::VolumeUp, "AAAAAQAAAAEAAAASAw=="},
                   {S::Num5, "AAAAAQAAAAEAAAAEAw=="},
                   {S::Jump, "AAAAAQAAAAEAAAA7Aw=="},
                   {S::SyncMenu, "AAAAAgAAABoAAABYAw=="},
                   {S::PAP, "AAAAAgAAAKQAAAB3Aw=="}},
                  0},
                 {sim::DeviceKind::Bd,
                  "bd",
                  {{S::Play, "AAAAAwAAHFoAAAAaAw=="},
                   {S::Num5, "AAAAAwAAHFoAAAAEAw=="},
                   {S::Red, "AAAAAwAAHFoAAABnAw=="},
                   {S::VolumeUp, "-"},
                   {S::ChannelUp, "-"}},
                  20},
                 {sim::DeviceKind::Avr,
                  "avr",
                  {{S::VolumeUp, "AAAAAgAAADAAAAASAQ=="},
                   {S::Num5, "AAAAAgAAADAAAAAEAQ=="},
                   {S::Input, "AAAAAgAAALAAAABpAQ=="},
                   {S::Return, "AAAAAwAAARAAAAB9AQ=="},
                   {S::ChannelUp, "-"}},
                  22}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // told is cleared for each kind, so the size check below counts only this kind's message.
        told.clear();
        // Each kind gets its own simulated device, which lives until the end of the iteration.
        SimulatedDevice device(kind.kind);
        session.baseUrl = device.baseUrl();
        EXPECT_TRUE(autodetect());

        // The same slots carry over between kinds, so each autodetect writes over the previous
        // kind's codes.
        ExpectSetFills(workingCodes(slots), kind.codes, kind.markers);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].icon, CommandSetMessage::Icon::Information);
        EXPECT_EQ(told[0].caption, "Information");
        EXPECT_EQ(told[0].text, kAutodetectReadyText);

        const auto requests = device.requestsTo(device.baseUrl().mid(device.origin().size()) +
                                                QStringLiteral("/getRemoteCommandList"));
        // Exactly one GET is made, carrying the session's client id and client name in the X-CERS
        // headers.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "GET");
        EXPECT_EQ(requests[0].header(QStringLiteral("X-CERS-DEVICE-ID")), session.clientId);
        EXPECT_EQ(requests[0].header(QStringLiteral("X-CERS-DEVICE-INFO")), session.clientName);
    }
}

// There are two kinds of bad answer. One is a path the device does not serve, which returns an
// error page. The other is a device set to send malformed XML.
TEST_F(AutodetectTest, AnAnswerThatIsNoCommandListGivesTheDeviceErrorAndKeepsTheCodes) {
    SimulatedDevice device(sim::DeviceKind::Tv);
    SimulatedDevice broken(sim::DeviceKind::Tv, sim::SimulatorFaults{sim::SimulatorFault::MalformedXml});
    const struct {
        const char* what;
        QString baseUrl;
    } answers[] = {{"404 error page", device.origin() + QStringLiteral("/no/such/base")},
                   {"cut-off XML", broken.baseUrl()}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.what);
        told.clear();
        session.baseUrl = answer.baseUrl;
        // An edited code is set before each run. Comparing against before then shows that a failed
        // autodetect leaves every working code untouched.
        slots.setWorkingCode(CommandSlot::Num5, QStringLiteral("edited"));
        const QStringList before = workingCodes(slots);
        EXPECT_FALSE(autodetect());
        EXPECT_EQ(workingCodes(slots), before);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].caption, "Warning");
        EXPECT_EQ(told[0].text, kDeviceListErrorText);
    }
}

// The device lives only inside this block, so its baseUrl points at an address where nothing
// listens any more.
TEST_F(AutodetectTest, ADeviceThatIsGoneGivesTheDeviceErrorAndKeepsTheCodes) {
    QString goneBaseUrl;
    {
        SimulatedDevice device(sim::DeviceKind::Bd);
        goneBaseUrl = device.baseUrl();
    }
    // Autodetect must fail with the same warning as a bad answer and keep the edited code.
    session.baseUrl = goneBaseUrl;
    slots.setWorkingCode(CommandSlot::Num5, QStringLiteral("edited"));
    const QStringList before = workingCodes(slots);
    EXPECT_FALSE(autodetect());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].caption, "Warning");
    EXPECT_EQ(told[0].text, kDeviceListErrorText);
    EXPECT_EQ(workingCodes(slots), before);
}

// The editor's Autodetect button against a device that takes 300 ms per answer: the click returns
// at once and the tables and the message follow the answer.
TEST(EditorOnADevice, AutodetectReadsOffTheWindowsThreadAndShowsTheOutcomeOnceItIsIn) {
    if (!SimulatedDevice::insidePrivateNetwork())
        GTEST_SKIP() << "run inside scripts/netns-run";
    ScopedZappitHome home;
    // Every answer from this device is delayed by 300 ms, so a click that waited for it would take
    // at least that long.
    sim::SimulatorOptions slow;
    slow.kind = sim::DeviceKind::Tv;
    slow.delayMs = 300;
    SimulatedDevice device(slow);
    QString goneBaseUrl;
    {
        SimulatedDevice gone(sim::DeviceKind::Bd);
        goneBaseUrl = gone.baseUrl();
    }
    const struct {
        const char* what;
        QString baseUrl;
        const char* caption;
        QString text;
        const char* volumeUp;
    } cases[] = {
        {"the device answers", device.baseUrl(), "Information", kAutodetectReadyText, "AAAAAQAAAAEAAAASAw=="},
        {"the device is gone", goneBaseUrl, "Warning", kDeviceListErrorText, "edited"},
    };
    // Each case builds a fresh platform, controller, slots and editor, so nothing carries over
    // from the other case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SystemDevicePlatform platform;
        DeviceController controller(platform);
        controller.session().baseUrl = c.baseUrl;
        controller.session().clientId = QStringLiteral("TVSideView:00-11-22-33-44-55");
        controller.session().clientName = QStringLiteral("Zappit");
        CommandSlots slots;
        CommandEditorWindow form(slots, controller.session());
        form.loadCommands();
        slots.setWorkingCode(CommandSlot::VolumeUp, QStringLiteral("edited"));
        std::vector<CommandSetMessage> told;
        form.setMessageSink([&told](const CommandSetMessage& m) { told.push_back(m); });
        // The runner hands the editor's device exchange to controller.post and passes done as its
        // completion. This is what takes the exchange off the window's thread.
        form.setRunner(
            [&controller](std::function<void()> exchange, std::function<void(std::exception_ptr)> done) {
                controller.post([exchange = std::move(exchange)](DeviceSession&) { exchange(); },
                                std::move(done));
            });
        QElapsedTimer clock;
        clock.start();
        form.autodetectButton->click();
        // 150 ms is half the device delay, so a click that blocked on the answer would fail here.
        EXPECT_LT(clock.elapsed(), 150) << "the click does not wait for the device";
        EXPECT_TRUE(told.empty());
        EXPECT_FALSE(form.braviaButton->isEnabled()) << "no other set while the answer is awaited";
        const QDeadlineTimer deadline(10000);
        // Events are processed while the controller is busy, for at most 10 s, so that the
        // completion and the message reach the window.
        while (controller.isBusy() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].caption, c.caption);
        EXPECT_EQ(told[0].text, c.text);
        // VolumeUp is shown in one of two grids, chosen by its group, and column 1 holds its code.
        // When the device is gone, the edited code must still be there.
        QTableWidget* grid =
            CommandSlotTable::groupOf(CommandSlot::VolumeUp) == 1 ? form.group1Grid : form.group2Grid;
        EXPECT_EQ(grid->item(CommandSlotTable::rowOf(CommandSlot::VolumeUp), 1)->text(), c.volumeUp);
        EXPECT_TRUE(form.braviaButton->isEnabled());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy pointer is gone";
    }
}

TEST(EditorOnADevice, OkMakesTheEditedCodeTheOneTheDeviceReceives) {
    if (!SimulatedDevice::insidePrivateNetwork())
        GTEST_SKIP() << "run inside scripts/netns-run";
    ScopedZappitHome home;
    SimulatedDevice device(sim::DeviceKind::Tv);
    SystemDevicePlatform platform;
    DeviceSession session(platform);
    // connectDevice looks up the device by this UDN. The two lambdas drop whatever messages the
    // connector gives.
    session.deviceUdn = device.udn();
    DeviceConnector connector(
        session, [](const QString&) {}, [](const QString&) {});
    connector.connectDevice();
    ASSERT_TRUE(session.hasIrccService());

    CommandSlots slots;
    CommandEditorWindow form(slots, session);
    form.loadCommands();
    form.showEditor();
    // Num5 now sends what the device knows as Num6.
    const QString num6 = QStringLiteral("AAAAAQAAAAEAAAAFAw==");
    // With the grid focused and the Num5 code cell made current, the grid opens an editor widget
    // at that index. The keys typed into it are committed by Return.
    QTableWidget* grid = form.group1Grid;
    grid->setFocus();
    grid->setCurrentCell(CommandSlotTable::rowOf(CommandSlot::Num5), 1);
    auto* editor = grid->indexWidget(grid->currentIndex());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, num6);
    QTest::keyClick(editor, Qt::Key_Return);
    // This pass delivers the commit to the slots before OK is clicked.
    QCoreApplication::processEvents();
    form.okButton->click();

    // Earlier requests are cleared, so only the send below is counted.
    device.clearRequests();
    session.sendIrccCode(slots.activeCode(CommandSlot::Num5));
    // The requests are filtered by the path part of the control URL, found the same way as the
    // command list path above.
    const auto sent = device.requestsTo(device.controlUrl().mid(device.origin().size()));
    // The first code of the run follows the empty one that wakes a TV from its quiet spell.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].body.contains("<IRCCCode></IRCCCode>"));
    EXPECT_TRUE(sent[1].body.contains(num6.toUtf8()));
    EXPECT_EQ(sent[1].status, 200);

    // A fresh CommandSlots that loads from storage sees the edited code, so OK also saved it.
    CommandSlots restarted;
    restarted.load();
    EXPECT_EQ(restarted.activeCode(CommandSlot::Num5), num6);
}

} // namespace
