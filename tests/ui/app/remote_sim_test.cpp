// The remote against a simulated TV: what each button and key puts on the wire.
#include "core/timer/repeat_timer.h"
#include "support/scoped_zappit_home.h"
#include "core/device/system_device_platform.h"
#include "core/remote/remote_buttons.h"
#include "remote_fixture.h"
#include "support/form_wait.h"
#include "support/remote_button_table.h"
#include "support/sim_device.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <utility>

#include <gtest/gtest.h>

namespace zappit {
namespace {

using std::chrono::milliseconds;

// The IRCC codes that reached the device's control URL, in order.
QStringList codesOnTheWire(const test::SimulatedDevice& device) {
    // The pattern is compiled once and shared by every call. A body with no IRCCCode element also
    // gives an empty capture, so it reads the same as a request carrying the empty wake-up code.
    static const QRegularExpression ircc(QStringLiteral("<IRCCCode>([^<]*)</IRCCCode>"));
    QStringList codes;
    for (const auto& request : device.requestsTo(QStringLiteral("/IRCC")))
        codes.append(ircc.match(QString::fromUtf8(request.body)).captured(1));
    return codes;
}

class RemoteOnSimulatorTest : public ::testing::Test {
protected:
    RemoteOnSimulatorTest() {
        // qputenv sets the variable for the whole process, so it stays set for every later test
        // too. It is set before start(), which is where the form's UPnP work begins.
        qputenv("ZAPPIT_UPNP_INTERFACE", "lo");
        QFile settings(dir.filePath(QStringLiteral("zappit.ini")));
        EXPECT_TRUE(settings.open(QIODevice::WriteOnly));
        // The file is written before setSettingsPath and start() read it, and its Udn entry is the
        // simulator's own.
        settings.write("[Settings]\r\nFirstrun=0\r\nUdn=" + device.udn().toUtf8() + "\r\n");
        settings.close();

        // The warning sink is installed before start(), so any warning raised while connecting is
        // caught and reported at the check below.
        form.setSettingsPath(settings.fileName());
        form.setWarningSink([this](const QString& text) { warnings.append(text); });
        form.setPause([this](milliseconds duration) { pauses.push_back(duration); });
        form.setLiveLeftButton([] { return false; });
        EXPECT_TRUE(form.start());
        EXPECT_TRUE(test::waitForConnection(form));
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'|').toStdString();
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        // buttonPoints asks childAt on the laid-out window, so it must run after the window is
        // shown and exposed.
        points = testing::buttonPoints(form);
        // Requests made while connecting are dropped, so each test sees only the requests it
        // caused itself.
        device.clearRequests();
    }

    // Press and release land on the same point, and the click then waits for idle so its sends
    // have reached the device before anyone reads them. An index missing from points falls back to
    // QPoint(0, 0), the default from QMap::value.
    void click(qsizetype button) {
        QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, points.value(button));
        QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, points.value(button));
        EXPECT_TRUE(test::waitUntilIdle(form));
    }

    // Members are built in declaration order, so platform exists before form is built from it.
    // They are destroyed in reverse, with form going first.
    test::SimulatedDevice device;
    QTemporaryDir dir;
    SystemDevicePlatform platform;
    RemoteWindow form{platform, StartMode()};
    QMap<qsizetype, QPoint> points;
    QStringList warnings;
    std::vector<milliseconds> pauses;
};

TEST_F(RemoteOnSimulatorTest, EachButtonSendsItsSlotsCodeAndTheCloseButtonSavesAndEnds) {
    ASSERT_TRUE(form.session().hasIrccService());
    ASSERT_EQ(points.size(), RemoteButtons::kCount);
    bool first = true;
    for (qsizetype button = 0; button < RemoteButtons::kCount; ++button) {
        // Close is left out here, because its press hides the window and drops the IRCC service;
        // the part after the loop tests it on its own.
        if (button == RemoteButtons::kCloseButton)
            continue;
        device.clearRequests();
        click(button);
        // The slot depends on the current options, which decide the slot that some buttons send.
        const CommandSlot slot =
            testing::RemoteButtonAt(button).action.slotWith(form.prevChannel(), form.widgets());
        // The first press of the run follows the empty code that wakes a TV from its quiet spell.
        QStringList expected{form.commandSlots().activeCode(slot)};
        // std::exchange hands back true exactly once, so only the first button clicked gets the
        // empty code put in front of its own. For example, the first button expects {"", code},
        // and every later button expects {code}.
        if (std::exchange(first, false))
            expected.prepend(QString());
        EXPECT_EQ(codesOnTheWire(device), expected)
            << "button " << button << " (" << CommandSlotTable::name(slot).toStdString() << ")";
    }

    device.clearRequests();
    form.move(21, 32);
    // Only a press is sent, with no release, so the checks below show that closing, disconnecting
    // and saving all happen at the press.
    QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, points.value(RemoteButtons::kCloseButton));
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.session().hasIrccService());
    EXPECT_TRUE(codesOnTheWire(device).isEmpty());
    QFile settings(dir.filePath(QStringLiteral("zappit.ini")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray saved = settings.readAll();
    EXPECT_TRUE(saved.contains("Udn=" + device.udn().toUtf8())) << saved.toStdString();
    // The position set just before the press is the one saved, written as consecutive CRLF lines.
    EXPECT_TRUE(saved.contains("Wleft=21\r\nWtop=32")) << saved.toStdString();
}

TEST_F(RemoteOnSimulatorTest, KeysReachTheDeviceAndARefusedCodeCostsNoPause) {
    const struct {
        Qt::Key key;
        QString code;
    } keys[] = {
        {Qt::Key_Home, form.commandSlots().activeCode(CommandSlot::VolumeUp)},
        {Qt::Key_PageDown, form.commandSlots().activeCode(CommandSlot::ChannelDown)},
        {Qt::Key_7, form.commandSlots().activeCode(CommandSlot::Num7)},
        {Qt::Key_Backspace, form.commandSlots().activeCode(CommandSlot::Jump)},
        {Qt::Key_Delete, QStringLiteral("AAAAAQAAAAEAAAAVAw==")},
    };
    // The first key of the run follows the empty code that wakes a TV from its quiet spell.
    QStringList expected{QString()};
    // keyClick does not wait for the sends, so the loop only queues them; waitUntilIdle then lets
    // them drain in order. Five keys mean five pauses of 125 ms each.
    for (const auto& k : keys) {
        QTest::keyClick(form.windowHandle(), k.key);
        expected.append(k.code);
    }
    ASSERT_TRUE(test::waitUntilIdle(form));
    EXPECT_EQ(codesOnTheWire(device), expected);
    EXPECT_EQ(pauses, std::vector<milliseconds>(std::size(keys), milliseconds(125)));
    EXPECT_EQ(device.state().volume, 21);

    // A code the device does not know fails with its fault, and the key costs no pause.
    const ScopedZappitHome home;
    // The committed code replaces Mute's active code, which is what the M key sends.
    form.commandSlots().setWorkingCode(CommandSlot::Mute, QStringLiteral("-"));
    ASSERT_TRUE(form.commandSlots().commit());
    pauses.clear();
    device.clearRequests();
    QTest::keyClick(form.windowHandle(), Qt::Key_M);
    ASSERT_TRUE(test::waitUntilIdle(form));
    const auto refused = device.requestsTo(QStringLiteral("/IRCC"));
    // Exactly one request is allowed, so a refused code is never retried.
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused.front().status, 500);
    EXPECT_EQ(codesOnTheWire(device), QStringList{QStringLiteral("-")});
    EXPECT_TRUE(pauses.empty());
}

// The IRCC requests that reached the device, in order.
std::vector<sim::LoggedRequest> irccRequests(const test::SimulatedDevice& device) {
    return device.requestsTo(QStringLiteral("/IRCC"));
}

// Against a device that takes 200 ms per answer the window answers at once and keeps the wire's
// timing: keys wait for the previous key's answer and its pause, in order; a held button resends no
// sooner than its last resend was answered, however often the timer ticks.
TEST(RemoteOnSlowSimulator, KeysWaitTheirTurnAndAHeldButtonNeverPilesUpResends) {
    qputenv("ZAPPIT_UPNP_INTERFACE", "lo");
    sim::SimulatorOptions slow;
    slow.delayMs = 200;
    test::SimulatedDevice device(slow);
    QTemporaryDir dir;
    QFile settings(dir.filePath(QStringLiteral("zappit.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // Unlike the fixture's file, this one sets IdleWakeSeconds=0, and the codes expected below
    // carry no leading empty code.
    settings.write("[Settings]\r\nFirstrun=0\r\nIdleWakeSeconds=0\r\nUdn=" + device.udn().toUtf8() + "\r\n");
    settings.close();
    SystemDevicePlatform platform;
    RemoteWindow form(platform, StartMode());
    form.setSettingsPath(settings.fileName());
    QStringList told;
    form.setWarningSink([&told](const QString& text) { told.append(text); });
    form.setErrorReporter([&told](const QString& text) { told.append(text); });
    bool held = false;
    // The lambda reads held by reference, so flipping held later changes what the window sees as
    // the live left button.
    form.setLiveLeftButton([&held] { return held; });
    ASSERT_TRUE(form.start());
    ASSERT_TRUE(test::waitForConnection(form));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(test::waitUntilIdle(form));
    device.clearRequests();

    const QString volumeUp = form.commandSlots().activeCode(CommandSlot::VolumeUp);
    const QString volumeDown = form.commandSlots().activeCode(CommandSlot::VolumeDown);
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(form.windowHandle(), Qt::Key_Home);
    QTest::keyClick(form.windowHandle(), Qt::Key_End);
    // Each answer takes 200 ms, so staying under 100 ms shows that both keys were queued rather
    // than sent inline.
    EXPECT_LT(clock.elapsed(), 100) << "the keys are taken at once";
    EXPECT_TRUE(form.isBusy());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ASSERT_TRUE(test::waitUntilIdle(form));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(codesOnTheWire(device), (QStringList{volumeUp, volumeDown}));
    const auto keys = irccRequests(device);
    ASSERT_EQ(keys.size(), 2u);
    // The first key's answer (200 ms), then its pause (125 ms), then the second key.
    EXPECT_GE(keys[1].timeMs - keys[0].timeMs, 300);

    device.clearRequests();
    held = true;
    qsizetype volumeUpButton = -1;
    // The loop stops at the first match, because its condition stops once volumeUpButton is set.
    // Close is skipped because pressing it would close the window.
    for (qsizetype index = 0; index < RemoteButtons::kCount && volumeUpButton < 0; ++index) {
        const auto& action = testing::RemoteButtonAt(index).action;
        if (index != RemoteButtons::kCloseButton &&
            action.slotWith(form.prevChannel(), form.widgets()) == CommandSlot::VolumeUp)
            volumeUpButton = index;
    }
    ASSERT_GE(volumeUpButton, 0);
    const QPoint button = testing::buttonPoints(form).value(volumeUpButton);
    QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, button);
    // The timer's ticks, far more often than the device answers.
    clock.restart();
    // The loop ticks about every 20 ms for 1.5 s, but only while the timer is enabled. This is far
    // more often than a 200 ms answer allows a resend.
    while (clock.elapsed() < 1500) {
        if (form.repeatTimer->enabled())
            form.repeatTimerTick(nullptr, 0);
        QTest::qWait(20);
    }
    held = false;
    QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, button);
    ASSERT_TRUE(test::waitUntilIdle(form));
    const auto hold = irccRequests(device);
    // A press plus resends spaced at least about 200 ms apart over 1.5 s gives between three and
    // six requests.
    ASSERT_GE(hold.size(), 3u) << "the press and at least two resends";
    EXPECT_LE(hold.size(), 6u);
    // The first resend after the press's answer and the pause after it.
    EXPECT_GE(hold[1].timeMs - hold[0].timeMs, 200 + 200 - 20);
    for (size_t i = 2; i < hold.size(); ++i)
        EXPECT_GE(hold[i].timeMs - hold[i - 1].timeMs, 200 - 20)
            << "resend " << i << " waited for the one before";
    for (const auto& request : hold)
        EXPECT_TRUE(QString::fromUtf8(request.body).contains(volumeUp));
    // told gathers both warnings and reported errors, so any of either fails the test.
    EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
}

} // namespace
} // namespace zappit
