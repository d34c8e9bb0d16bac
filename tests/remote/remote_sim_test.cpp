// The remote against a simulated TV: what each button and key puts on the wire.
#include "commands/scoped_zappit_home.h"
#include "device/system_device_platform.h"
#include "remote/remote_buttons.h"
#include "remote_fixture.h"
#include "support/form_wait.h"
#include "support/remote_button_table.h"
#include "support/sim_device.h"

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
    // The pattern is static, so it is compiled once for all calls. A body with no IRCCCode element
    // fails the match, and captured(1) then appends an empty string to the list.
    static const QRegularExpression ircc(QStringLiteral("<IRCCCode>([^<]*)</IRCCCode>"));
    QStringList codes;
    for (const auto& request : device.requestsTo(QStringLiteral("/IRCC")))
        codes.append(ircc.match(QString::fromUtf8(request.body)).captured(1));
    return codes;
}

class RemoteOnSimulatorTest : public ::testing::Test {
protected:
    RemoteOnSimulatorTest() {
        // This is set before FormCreate so the form sees it when it starts. The value names the
        // loopback interface.
        qputenv("ZAPPIT_UPNP_INTERFACE", "lo");
        QFile settings(dir.filePath(QStringLiteral("zappit.ini")));
        EXPECT_TRUE(settings.open(QIODevice::WriteOnly));
        // The file marks first run as done and names the simulator's UDN, so the form goes
        // straight to this device. The close test later reads the same file back, expecting CRLF
        // line ends.
        settings.write("[Settings]\r\nFirstrun=0\r\nUdn=" + device.udn().toUtf8() + "\r\n");
        settings.close();

        form.setSettingsPath(settings.fileName());
        // Warnings and pauses are recorded rather than shown or waited out, so tests can assert on
        // exactly which happened.
        form.setWarningSink([this](const QString& text) { warnings.append(text); });
        form.setPause([this](milliseconds duration) { pauses.push_back(duration); });
        form.setLiveLeftButton([] { return false; });
        EXPECT_TRUE(form.FormCreate());
        EXPECT_TRUE(test::waitForConnection(form));
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'|').toStdString();
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Button points are read only once the window is exposed. Requests made while starting up
        // are then cleared, so each test sees only its own traffic.
        points = testing::buttonPoints(form);
        device.clearRequests();
    }

    // Press and release land on the button's point, then the form is waited on until idle, so the
    // request has reached the device before the log is read. An index missing from points gives a
    // default QPoint.
    void click(qsizetype button) {
        QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, points.value(button));
        QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, points.value(button));
        EXPECT_TRUE(test::waitUntilIdle(form));
    }

    test::SimulatedDevice device;
    QTemporaryDir dir;
    SystemDevicePlatform platform;
    // The form is declared after device and platform. Both therefore exist while it is built and
    // are destroyed after it.
    TZappitForm form{platform, StartMode()};
    QMap<qsizetype, QPoint> points;
    QStringList warnings;
    std::vector<milliseconds> pauses;
};

// Each button except close is clicked in index order. What reached /IRCC is compared with the
// active code of the slot that the button resolves to under the form's current prevChannel and
// widgets options.
TEST_F(RemoteOnSimulatorTest, EachButtonSendsItsSlotsCodeAndTheCloseButtonSavesAndEnds) {
    ASSERT_TRUE(form.session().hasIrccService());
    ASSERT_EQ(points.size(), RemoteButtons::kCount);
    bool first = true;
    for (qsizetype button = 0; button < RemoteButtons::kCount; ++button) {
        if (button == RemoteButtons::kCloseButton)
            continue;
        device.clearRequests();
        click(button);
        const CommandSlot slot =
            testing::RemoteButtonAt(button).action.slotWith(form.prevChannel(), form.widgets());
        // The first press of the run follows the empty code that wakes a TV from its quiet spell.
        QStringList expected{form.commandSlots().activeCode(slot)};
        // std::exchange returns true on the first pass only and clears the flag. Only the first
        // button's expectation therefore gets the leading empty code.
        if (std::exchange(first, false))
            expected.prepend(QString());
        EXPECT_EQ(codesOnTheWire(device), expected)
            << "button " << button << " (" << CommandSlotTable::name(slot).toStdString() << ")";
    }

    device.clearRequests();
    // The window is moved to (21,32) before closing, so the saved Wleft and Wtop values can be
    // checked.
    form.move(21, 32);
    // A press alone ends the form, with no release sent. It is then hidden, its IRCC service is
    // gone, and nothing was sent to the device.
    QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, points.value(RemoteButtons::kCloseButton));
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.session().hasIrccService());
    EXPECT_TRUE(codesOnTheWire(device).isEmpty());
    QFile settings(dir.filePath(QStringLiteral("zappit.ini")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray saved = settings.readAll();
    EXPECT_TRUE(saved.contains("Udn=" + device.udn().toUtf8())) << saved.toStdString();
    EXPECT_TRUE(saved.contains("Wleft=21\r\nWtop=32")) << saved.toStdString();
}

// Five keys are clicked without waiting in between. The device must receive the wake code and then
// the five codes in order, with one 125 ms pause recorded per key. Delete sends a fixed code
// instead of one looked up from a slot.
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
    // Mute's working code becomes "-" and is committed, so the M key sends it. The device answers
    // it with status 500, and the list of pauses stays empty.
    form.commandSlots().setWorkingCode(CommandSlot::Mute, QStringLiteral("-"));
    ASSERT_TRUE(form.commandSlots().commit());
    pauses.clear();
    device.clearRequests();
    QTest::keyClick(form.windowHandle(), Qt::Key_M);
    ASSERT_TRUE(test::waitUntilIdle(form));
    const auto refused = device.requestsTo(QStringLiteral("/IRCC"));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused.front().status, 500);
    EXPECT_EQ(codesOnTheWire(device), QStringList{QStringLiteral("-")});
    EXPECT_TRUE(pauses.empty());
}

} // namespace
} // namespace zappit
