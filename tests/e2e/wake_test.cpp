// A remembered device in standby: the program wakes it with Wake-on-LAN and connects it, without
// the window freezing meanwhile.
#include "e2e/e2e_rig.h"

#include "ui/app/popup_menu.h"
#include "core/device/device_waker.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zappit::test {
namespace {

// The captured Blu-ray player's MAC, from its system information.
const QString kPlayerMac = QStringLiteral("30-52-cb-cc-16-ee");
// The fixed code the Delete key sends: Power.
const QString kDeleteCode = QStringLiteral("AAAAAQAAAAEAAAAVAw==");

sim::SimulatorOptions playerInStandby() {
    sim::SimulatorOptions options;
    options.kind = sim::DeviceKind::Bd;
    options.off = true;
    options.wolPort = 0;
    options.wakeDelayMs = 300;
    return options;
}

std::vector<sim::LoggedRequest> wakePackets(const SimulatedDevice& device) {
    std::vector<sim::LoggedRequest> found;
    for (const auto& entry : device.requests())
        if (entry.isWake())
            found.push_back(entry);
    return found;
}

void pressKey(RemoteWindow& form, int key) {
    const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    form.handleKeyDown(event);
    EXPECT_TRUE(waitUntilIdle(form));
}

class WakeUp : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("ZAPPIT_WOL_PORT", QByteArray::number(player.simulator().wolPort()));
        rig.writeSettings(
            QStringLiteral("[Settings]\r\nFirstrun=0\r\nUdn=%1\r\nDevurl=%2\r\nMAC=%3\r\nWolmac=%4\r\n")
                .arg(player.udn(), player.origin(), FixedMacPlatform::kMac, deviceMac())
                .toUtf8());
        rig.start();
        ASSERT_TRUE(rig.started);
        rig.form->createAuxiliaryWindows();
        // The power is read off the window's thread; the tests go on once it is in.
        EXPECT_TRUE(waitUntilIdle(*rig.form));
        menu = rig.form->popupMenu();
    }
    void TearDown() override { qunsetenv("ZAPPIT_WOL_PORT"); }
    virtual QString deviceMac() const { return kPlayerMac; }

    bool menuOffersWake() const {
        menu->syncChecks();
        return menu->wakeUpDeviceItem->isEnabled();
    }

    // Runs the event loop until the wake is over; the window keeps working meanwhile.
    bool waitForWake(std::chrono::seconds limit) {
        QSignalSpy connected(rig.form.get(), &RemoteWindow::deviceConnectionFinished);
        QSignalSpy gaveUp(&rig.form->waker(), &DeviceWaker::gaveUp);
        const auto end = std::chrono::steady_clock::now() + limit;
        while (rig.form->waker().isRunning() && std::chrono::steady_clock::now() < end) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            progressSeen =
                progressSeen || rig.form->deviceNameLabel->text().startsWith(QStringLiteral("Waking up... "));
        }
        // found() connects after the waker has stopped running.
        QCoreApplication::processEvents();
        if (!waitForConnection(*rig.form))
            return false;
        return !rig.form->waker().isRunning() && (connected.count() > 0 || gaveUp.count() > 0);
    }

    void expectWokenAndConnected() {
        ASSERT_TRUE(waitForWake(std::chrono::seconds(30)));
        EXPECT_TRUE(progressSeen);
        EXPECT_TRUE(rig.form->session().hasIrccService());
        EXPECT_EQ(rig.form->deviceNameLabel->text(), player.friendlyName());
        EXPECT_FALSE(menuOffersWake());
        const auto packets = wakePackets(player);
        ASSERT_FALSE(packets.empty());
        EXPECT_EQ(packets.front().status, 200);
        EXPECT_EQ(packets.front().header(QStringLiteral("From")), QStringLiteral("127.0.0.1"));
        // Connected again as at any start: the two registrations.
        EXPECT_EQ(registrations(player).size(), 2u);

        // Awake, Delete is Power again.
        pressKey(*rig.form, Qt::Key_Delete);
        const auto posts = player.requestsTo(pathOf(player.controlUrl()));
        // The first code of the run follows the empty one that wakes a TV from its quiet spell.
        ASSERT_EQ(posts.size(), 2u);
        EXPECT_TRUE(posts.front().body.contains("<IRCCCode></IRCCCode>"));
        EXPECT_TRUE(posts.back().body.contains(kDeleteCode.toUtf8()));
    }

    SimulatedDevice player{playerInStandby()};
    ProgramRig rig;
    PopupMenu* menu = nullptr;
    bool progressSeen = false;
};

TEST_F(WakeUp, DeleteKeyWakesTheDeviceNotFoundAtStartAndConnectsIt) {
    // The start itself is as before: one message, "NO DEVICE !", nothing sent.
    EXPECT_EQ(rig.driver->texts(), QStringList{QStringLiteral("Cannot Initialize Remote Device !")});
    EXPECT_EQ(rig.form->deviceNameLabel->text(), RemoteWindow::noDeviceText);
    EXPECT_TRUE(wakePackets(player).empty());
    EXPECT_TRUE(menuOffersWake());

    pressKey(*rig.form, Qt::Key_Delete);
    EXPECT_TRUE(rig.form->waker().isRunning());
    EXPECT_FALSE(menuOffersWake());
    expectWokenAndConnected();
    EXPECT_EQ(rig.driver->texts().size(), 1) << rig.driver->texts().join(u'|').toStdString();
}

TEST_F(WakeUp, MenuItemWakesTheDeviceAndTheMacIsKept) {
    menu->wakeUpDeviceItem->trigger();
    expectWokenAndConnected();
    rig.form->close();
    EXPECT_TRUE(rig.readSettings().contains(("\r\nWolmac=" + kPlayerMac + "\r\n").toUtf8()))
        << rig.readSettings().toStdString();
}

TEST_F(WakeUp, EscapeCancelsAndTheWakeCanBeTriedAgain) {
    rig.form->wakeDevice();
    ASSERT_TRUE(rig.form->waker().isRunning());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    rig.form->show();
    ASSERT_TRUE(QCoreApplication::sendEvent(rig.form->windowHandle(), &escape));
    EXPECT_FALSE(rig.form->waker().isRunning());
    EXPECT_EQ(rig.form->deviceNameLabel->text(), RemoteWindow::noDeviceText);
    EXPECT_TRUE(menuOffersWake());
}

// A MAC that is not the device's: the packets go out, nobody wakes, and the lookup ends in time.
class WakeUpWrongMac : public WakeUp {
protected:
    QString deviceMac() const override { return QStringLiteral("02-00-00-00-00-09"); }
};

TEST_F(WakeUpWrongMac, GivesUpAfterItsTimeAndSaysSo) {
    rig.form->waker().setLimit(std::chrono::seconds(3));
    QString failure = QStringLiteral("not told");
    rig.form->wakeDevice([&failure](const WakeResult& result) { failure = result.failure; });
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(waitForWake(std::chrono::seconds(15)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(9));
    EXPECT_EQ(failure, RemoteWindow::wakeTimedOut);
    EXPECT_EQ(rig.form->deviceNameLabel->text(), RemoteWindow::noDeviceText);
    EXPECT_FALSE(rig.form->session().hasIrccService());
    const auto packets = wakePackets(player);
    ASSERT_FALSE(packets.empty());
    EXPECT_EQ(packets.front().status, 0);
    EXPECT_FALSE(player.simulator().isAwake());
}

// A player that wakes and answers, but wants a PIN nobody enters: woken, yet not connected.
TEST(WakeUpUnpaired, ADeviceThatWakesButWantsAPinIsNotToldAsConnected) {
    sim::SimulatorOptions options = playerInStandby();
    options.kind = sim::DeviceKind::Bd2013;
    options.auth = sim::AuthMode::Pin;
    options.mac = kPlayerMac;
    SimulatedDevice player(options);
    qputenv("ZAPPIT_WOL_PORT", QByteArray::number(player.simulator().wolPort()));
    ProgramRig rig;
    rig.writeSettings(
        QStringLiteral("[Settings]\r\nFirstrun=0\r\nUdn=%1\r\nDevurl=%2\r\nMAC=%3\r\nWolmac=%4\r\n")
            .arg(player.udn(), player.origin(), FixedMacPlatform::kMac, kPlayerMac)
            .toUtf8());
    rig.start();
    ASSERT_TRUE(rig.started);

    rig.form->waker().setLimit(std::chrono::seconds(10));
    std::optional<WakeResult> told;
    rig.form->wakeDevice([&told](const WakeResult& result) { told = result; });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!told && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    qunsetenv("ZAPPIT_WOL_PORT");

    ASSERT_TRUE(told);
    EXPECT_TRUE(player.simulator().isAwake());
    EXPECT_EQ(told->connection, DeviceConnector::Outcome::NotPaired);
    EXPECT_EQ(told->failure, RemoteWindow::wakeNotPaired);
    EXPECT_EQ(rig.driver->pairings.size(), 1);

    // Asked again while it stays unpaired: the same answer at once, not a connected device.
    told.reset();
    rig.form->wakeDevice([&told](const WakeResult& result) { told = result; });
    ASSERT_TRUE(told);
    EXPECT_EQ(told->connection, DeviceConnector::Outcome::NotPaired);
}

TEST(WakeUpUnknownMac, NothingToWakeWithoutTheDevicesMac) {
    SimulatedDevice player(playerInStandby());
    ProgramRig rig;
    rig.writeSettings(QStringLiteral("[Settings]\r\nFirstrun=0\r\nUdn=%1\r\nDevurl=%2\r\n")
                          .arg(player.udn(), player.origin())
                          .toUtf8());
    rig.start();
    rig.form->createAuxiliaryWindows();
    // The power is read off the window's thread; the tests go on once it is in.
    EXPECT_TRUE(waitUntilIdle(*rig.form));
    rig.form->popupMenu()->syncChecks();
    EXPECT_FALSE(rig.form->popupMenu()->wakeUpDeviceItem->isEnabled());
    EXPECT_FALSE(rig.form->canWakeDevice());
    QString failure;
    rig.form->wakeDevice([&failure](const WakeResult& result) { failure = result.failure; });
    EXPECT_EQ(failure, RemoteWindow::wakeUnknownMac);
    EXPECT_FALSE(rig.form->waker().isRunning());
}

} // namespace
} // namespace zappit::test
