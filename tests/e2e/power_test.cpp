// Power, inputs and apps of a TV of today, the first press after a quiet spell, and the MAC of a
// remembered device, end to end against the simulator.
#include "e2e/e2e_rig.h"

#include "ui/app/device_control_menu.h"
#include "ui/app/popup_menu.h"
#include "core/device/device_waker.h"
#include "core/device/tv_control.h"
#include "core/remote/remote_buttons.h"
#include "ui/app/remote_fixture.h"

#include <QAction>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>

namespace zappit::test {
namespace {

// Checks power control, inputs, apps, REST error wording, the guard before the first press after a
// quiet spell and the later MAC lookup, each against a simulated device. TvRig starts the program
// with a device remembered by UDN, builds the auxiliary windows that hold the device-control menus
// and waits until idle. Tests open menus by emitting aboutToShow instead of showing them, trigger
// actions, and then read what reached the device through restCalls and codesOnTheWire. Every
// helper that acts waits with waitUntilIdle, so the logs are complete when checked, and
// clearRequests keeps the start's traffic out of the counts.
const QString kVolumeUp = QStringLiteral("AAAAAQAAAAEAAAASAw==");

// The REST calls the device received, as "service method params".
QStringList restCalls(const SimulatedDevice& device) {
    // Skips paths outside the REST prefix and the IRCC endpoint; mid(6) drops the six-character
    // prefix, so a power request logs as "system setPowerStatus [{"status":true}]", with params
    // printed as compact JSON.
    QStringList calls;
    for (const auto& request : device.httpRequests()) {
        if (!request.path.startsWith(QLatin1String("/sony/")) ||
            request.path.endsWith(QLatin1String("IRCC"), Qt::CaseInsensitive))
            continue;
        const QJsonObject call = QJsonDocument::fromJson(request.body).object();
        calls << request.path.mid(6) + u' ' + call["method"].toString() + u' ' +
                     QString::fromUtf8(
                         QJsonDocument(call["params"].toArray()).toJson(QJsonDocument::Compact));
    }
    return calls;
}

QStringList codesOnTheWire(const SimulatedDevice& device) {
    // Compiled once; captured(1) is empty both for the empty code and for a body without the tag,
    // so each post adds exactly one entry.
    static const QRegularExpression ircc(QStringLiteral("<IRCCCode>([^<]*)</IRCCCode>"));
    QStringList codes;
    for (const auto& request : device.requestsTo(pathOf(device.controlUrl())))
        codes.append(ircc.match(QString::fromUtf8(request.body)).captured(1));
    return codes;
}

// A TV without authentication, so no pairing enters these tests; restError makes its REST calls
// fail with that code.
sim::SimulatorOptions tv(bool standby = false, std::optional<int> restError = std::nullopt) {
    sim::SimulatorOptions options;
    options.kind = sim::DeviceKind::Tv2014;
    options.auth = sim::AuthMode::None;
    options.standby = standby;
    options.restError = restError;
    return options;
}

// Home sends VolumeUp.
void pressHome(RemoteWindow& form) {
    // Goes through handleKeyDown, so the key mapping is tested as well as the send.
    const QKeyEvent event(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    form.handleKeyDown(event);
    EXPECT_TRUE(waitUntilIdle(form));
}

QStringList captions(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

// The first action whose text matches exactly, or null when none does.
QAction* itemNamed(QMenu* menu, const QString& caption) {
    for (QAction* action : menu->actions())
        if (action->text() == caption)
            return action;
    return nullptr;
}

// The program started with `device` remembered, its menus made.
class TvRig {
public:
    // The order matters: the device-control menus exist only after createAuxiliaryWindows, so
    // deviceControl() is read after it; the final wait lets the status reads started by the start
    // finish.
    explicit TvRig(SimulatedDevice& device, const QByteArray& extraSettings = {}) {
        rig.writeSettings("[Settings]\r\nFirstrun=0\r\nUdn=" + device.udn().toUtf8() + "\r\n" +
                          extraSettings);
        rig.start();
        rig.form->createAuxiliaryWindows();
        control = rig.form->deviceControl();
        EXPECT_TRUE(waitUntilIdle(*rig.form));
    }
    void openMenu() const {
        // Emitted without showing the menu, since the menu's items are updated when it is about to
        // show.
        Q_EMIT rig.form->contextMenu->aboutToShow();
        EXPECT_TRUE(waitUntilIdle(*rig.form));
    }
    void openSubmenu(QMenu* submenu) const {
        Q_EMIT submenu->aboutToShow();
        EXPECT_TRUE(waitUntilIdle(*rig.form));
    }
    // Chooses a menu item and waits for what it asked of the device.
    void trigger(QAction* item) const {
        item->trigger();
        EXPECT_TRUE(waitUntilIdle(*rig.form));
    }

    ProgramRig rig;
    DeviceControlMenu* control = nullptr;
};

TEST(PowerEndToEnd, StatusInEachStateAndTheShadeInStandby) {
    {
        SimulatedDevice device(tv());
        TvRig tv(device);
        EXPECT_EQ(TvControl::word(tv.control->power()), "active");
        EXPECT_FALSE(tv.control->dimmed());
    }
    {
        SimulatedDevice device(tv(true));
        TvRig tv(device);
        EXPECT_EQ(TvControl::word(tv.control->power()), "standby");
        EXPECT_TRUE(tv.control->dimmed());
    }
    {
        // The older kind has no REST service, so its power cannot be read.
        sim::SimulatorOptions old;
        old.kind = sim::DeviceKind::Tv;
        SimulatedDevice device(old);
        TvRig tv(device);
        EXPECT_EQ(TvControl::word(tv.control->power()), "unknown") << "no REST service";
    }
    {
        sim::SimulatorOptions off = tv();
        off.off = true;
        // Switched off, so it answers nothing and its power reads "off", with no shade.
        off.wolPort = 0;
        SimulatedDevice device(off);
        TvRig tv(device);
        EXPECT_EQ(TvControl::word(tv.control->power()), "off");
        EXPECT_FALSE(tv.control->dimmed());
    }
}

TEST(PowerEndToEnd, OnFromNetworkStandbyThroughRestAndOffAgain) {
    SimulatedDevice device(tv(true));
    TvRig tv(device);
    device.clearRequests();
    tv.openMenu();
    ASSERT_TRUE(tv.control->powerOnItem->isEnabled());
    tv.trigger(tv.control->powerOnItem);
    // setPowerStatus switches the TV on and the following getPowerStatus reads back the new state
    // that clears the shade.
    EXPECT_EQ(restCalls(device),
              (QStringList{R"(system setPowerStatus [{"status":true}])", "system getPowerStatus []"}));
    EXPECT_EQ(device.state().power, "active");
    EXPECT_FALSE(tv.control->dimmed());
    const std::vector<sim::LoggedRequest> logged = device.requests();
    EXPECT_TRUE(std::none_of(logged.begin(), logged.end(), [](const sim::LoggedRequest& r) {
        return r.isWake();
    })) << "no Wake-on-LAN for a TV that answers";

    device.clearRequests();
    tv.trigger(tv.control->powerOffItem);
    EXPECT_EQ(restCalls(device),
              (QStringList{R"(system setPowerStatus [{"status":false}])", "system getPowerStatus []"}));
    EXPECT_EQ(device.state().power, "standby");
    EXPECT_TRUE(tv.control->dimmed());
    // Off also goes over REST; the toggling IRCC code could switch a TV the wrong way, so none is
    // sent.
    EXPECT_TRUE(codesOnTheWire(device).isEmpty()) << "never the toggling code";
    EXPECT_TRUE(tv.rig.driver->texts().isEmpty()) << tv.rig.driver->texts().join(u'|').toStdString();
}

TEST(PowerEndToEnd, OnFromOffThroughWakeOnLanAndTheLookupThatFollows) {
    sim::SimulatorOptions off = tv();
    off.off = true;
    off.wolPort = 0;
    // The device comes up 300 ms after the wake packet, so the program has to wait for it before
    // the lookup that follows.
    off.wakeDelayMs = 300;
    SimulatedDevice device(off);
    qputenv("ZAPPIT_WOL_PORT", QByteArray::number(device.simulator().wolPort()));
    // Loopback has no broadcast address: the packet goes to the one set by hand.
    TvRig tv(device, "Wolmac=10-08-b1-31-81-b5\r\nBroadcast=127.0.0.1\r\n");
    ASSERT_FALSE(tv.rig.form->session().hasIrccService());
    QSignalSpy connected(tv.rig.form.get(), &RemoteWindow::deviceConnectionFinished);
    tv.trigger(tv.control->powerOnItem);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Pumps events in 50 ms slices while the waker runs, up to 30 seconds, so a wake that never
    // ends fails the test instead of hanging it.
    while (tv.rig.form->waker().isRunning() && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    // After the wake the program looks the device up again; hasIrccService turning true shows the
    // lookup found it.
    EXPECT_TRUE(waitForConnection(*tv.rig.form));
    qunsetenv("ZAPPIT_WOL_PORT");
    EXPECT_TRUE(tv.rig.form->session().hasIrccService()) << tv.rig.driver->texts().join(u'|').toStdString();
    EXPECT_GE(connected.count(), 1);
    const std::vector<sim::LoggedRequest> logged = device.requests();
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                            [](const sim::LoggedRequest& r) { return r.isWake() && r.status == 200; }));
    EXPECT_EQ(TvControl::word(tv.control->power()), "active");
}

TEST(PowerEndToEnd, ADeviceWithoutRestUsesTheCodesItsDescriptionLists) {
    sim::SimulatorOptions old;
    old.kind = sim::DeviceKind::Tv;
    SimulatedDevice device(old);
    // IdleWakeSeconds=0 keeps the empty code out, so exactly the two power codes reach the device.
    TvRig tv(device, "IdleWakeSeconds=0\r\n");
    device.clearRequests();
    tv.trigger(tv.control->powerOffItem);
    EXPECT_EQ(device.state().power, "standby");
    tv.trigger(tv.control->powerOnItem);
    EXPECT_EQ(device.state().power, "active");
    // "Power OFF" and "Power ON" from its X_IRCCCodeList, never the toggle AAAAAQAAAAEAAAAVAw==.
    EXPECT_EQ(codesOnTheWire(device), (QStringList{"AAAAAQAAAAEAAAAvAw==", "AAAAAQAAAAEAAAAuAw=="}));
    EXPECT_TRUE(restCalls(device).isEmpty());
    tv.openMenu();
    EXPECT_FALSE(tv.control->inputsMenu->menuAction()->isEnabled()) << "no REST: no inputs";
}

TEST(PowerEndToEnd, InputsAndAppsListedAndChosenFromTheMenuWithNamesInOtherScripts) {
    SimulatedDevice device(tv());
    TvRig tv(device);
    const QStringList menu = captions(tv.rig.form->contextMenu);
    const auto wake = menu.indexOf("Wake Up Device");
    ASSERT_GE(wake, 0);
    // The six items from "Wake Up Device" on, in this order.
    EXPECT_EQ(menu.mid(wake, 6),
              (QStringList{"Wake Up Device", "Power On", "Power Off", "Inputs", "Apps", "Command Setup"}));
    tv.openMenu();
    ASSERT_TRUE(tv.control->inputsMenu->menuAction()->isEnabled());
    tv.openSubmenu(tv.control->inputsMenu);
    EXPECT_EQ(captions(tv.control->inputsMenu),
              (QStringList{"HDMI 1", QString::fromUtf8("ゲーム"), QString::fromUtf8("Приставка"),
                           "HDMI 4/ARC", "Component", "Video"}));
    // The TV's current input is checked when the list is shown.
    EXPECT_TRUE(itemNamed(tv.control->inputsMenu, "HDMI 1")->isChecked()) << "the current one";
    tv.trigger(itemNamed(tv.control->inputsMenu, QString::fromUtf8("Приставка")));
    // The third input in the list is HDMI port 3.
    EXPECT_EQ(device.state().input, "extInput:hdmi?port=3");

    device.clearRequests();
    tv.openSubmenu(tv.control->inputsMenu);
    // Opening the submenu again makes no REST call: the list read the first time is kept for the
    // run, and the check mark follows the input chosen since.
    EXPECT_TRUE(restCalls(device).isEmpty()) << "the list is kept for the run";
    EXPECT_TRUE(itemNamed(tv.control->inputsMenu, QString::fromUtf8("Приставка"))->isChecked());

    tv.openSubmenu(tv.control->appsMenu);
    EXPECT_EQ(captions(tv.control->appsMenu),
              (QStringList{"YouTube", "Netflix", QString::fromUtf8("Кинопоиск"), "Prime Video"}));
    tv.trigger(itemNamed(tv.control->appsMenu, QString::fromUtf8("Кинопоиск")));
    EXPECT_EQ(device.state().app, "com.sony.dtv.ru.kinopoisk.tv.ru.kinopoisk.tv.MainActivity");
    EXPECT_TRUE(tv.rig.driver->texts().isEmpty()) << tv.rig.driver->texts().join(u'|').toStdString();
}

TEST(PowerEndToEnd, ASubmenuSaysItIsAskingUntilTheDeviceAnswersAndAsksOnce) {
    sim::SimulatorOptions slow = tv();
    // Each answer takes 150 ms, so the placeholder item is visible when checked right after
    // aboutToShow.
    slow.delayMs = 150;
    SimulatedDevice device(slow);
    TvRig tv(device);
    tv.openMenu();
    device.clearRequests();
    QElapsedTimer clock;
    clock.start();
    Q_EMIT tv.control->inputsMenu->aboutToShow();
    EXPECT_LT(clock.elapsed(), 100) << "the menu opens at once";
    ASSERT_EQ(captions(tv.control->inputsMenu), QStringList{"Asking the device..."});
    EXPECT_FALSE(tv.control->inputsMenu->actions().front()->isEnabled());
    // Opened again before the answer: the same read, not a second one.
    Q_EMIT tv.control->inputsMenu->aboutToShow();
    EXPECT_TRUE(waitUntilIdle(*tv.rig.form));
    EXPECT_EQ(captions(tv.control->inputsMenu),
              (QStringList{"HDMI 1", QString::fromUtf8("ゲーム"), QString::fromUtf8("Приставка"),
                           "HDMI 4/ARC", "Component", "Video"}));
    // Two openings, one REST call: the second aboutToShow joined the read already running.
    EXPECT_EQ(restCalls(device).size(), 1) << restCalls(device).join(u'|').toStdString();
}

TEST(PowerEndToEnd, EachRestErrorIsToldInWords) {
    // The standby case has no error code: the screen being off is found out before any call fails.
    const struct {
        bool standby;
        std::optional<int> error;
        const char* words;
    } cases[] = {
        {true, std::nullopt, "The screen is off: turn it on first."},
        {false, 7, "The device cannot do this now."},
        {false, 12, "The device does not offer this."},
        {false, 15, "The device does not offer this."},
        {false, 401, "The device refused: pair with it again."},
        {false, 403, "The device refused: pair with it again."},
    };
    for (const auto& c : cases) {
        // A fresh device and program for each case, so no list kept from an earlier case hides the
        // error.
        SimulatedDevice device(tv(c.standby, c.error));
        TvRig tv(device);
        tv.openMenu();
        tv.openSubmenu(tv.control->appsMenu);
        // On failure the submenu holds one disabled item with the words instead of the apps.
        ASSERT_EQ(tv.control->appsMenu->actions().size(), 1);
        EXPECT_EQ(tv.control->appsMenu->actions().front()->text(), c.words) << c.error.value_or(40005);
        EXPECT_FALSE(tv.control->appsMenu->actions().front()->isEnabled());
    }
    // 3: a URI the device does not have.
    SimulatedDevice device(tv());
    TvRig tv(device);
    try {
        // Port 9 is not among the TV's inputs, so setInput throws a RestCallError with the words
        // for that code.
        TvControl(tv.rig.form->session()).setInput("extInput:hdmi?port=9");
        ADD_FAILURE() << "no error";
    } catch (const RestCallError& error) {
        EXPECT_EQ(error.text(), "The device has no such input or app.");
    }
}

TEST(PowerEndToEnd, ThePressAfterAQuietSpellIsCarriedOutAndAHoldsRepeatsSendNoEmptyCode) {
    sim::SimulatorOptions options = tv();
    // The simulator drops the first request after one second without traffic, and
    // IdleWakeSeconds=1 makes the program send an empty code first after that long.
    options.idleDropSeconds = 1;
    SimulatedDevice device(options);
    TvRig tv(device, "IdleWakeSeconds=1\r\n");
    RemoteWindow& form = *tv.rig.form;
    // The program's pauses return at once, so the test does not wait for them.
    form.setPause([](std::chrono::milliseconds) {});
    // 1100 ms is past the one-second spell on both sides.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    device.clearRequests();
    pressHome(form);
    const auto first = device.requestsTo(pathOf(device.controlUrl()));
    // The empty code is dropped and the press is carried out, so the volume goes from 20 to 21.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(codesOnTheWire(device), (QStringList{"", kVolumeUp}));
    EXPECT_EQ(first[0].note, "idle-drop") << "the device dropped the empty code, not the press";
    EXPECT_EQ(device.state().volume, 21);

    // A hold after another quiet spell: one empty code before the press, none before the repeats.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    device.clearRequests();
    bool held = true;
    // The button reads as held until the test clears `held`, so each timer tick sends a repeat.
    form.setLiveLeftButton([&held] { return held; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QPoint volumeUp = testing::buttonPoints(form).value(2);
    QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, volumeUp);
    ASSERT_TRUE(waitUntilIdle(form));
    for (int tick = 0; tick < 3; ++tick) {
        form.repeatTimerTick(nullptr, 0);
        ASSERT_TRUE(waitUntilIdle(form));
    }
    held = false;
    QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, volumeUp);
    // One empty code, the press and three ticks: the volume goes from 21 to 25 with no empty code
    // before any repeat.
    EXPECT_EQ(codesOnTheWire(device), (QStringList{"", kVolumeUp, kVolumeUp, kVolumeUp, kVolumeUp}));
    EXPECT_EQ(device.state().volume, 25);

    // Switched off (0), the same quiet spell loses the press: the fault the guard is for.
    SimulatedDevice other(options);
    // A fresh device starts at volume 20; with the guard off the press itself is dropped, so the
    // volume stays at 20.
    TvRig unguarded(other, "IdleWakeSeconds=0\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    pressHome(*unguarded.rig.form);
    EXPECT_EQ(codesOnTheWire(other), QStringList{kVolumeUp});
    EXPECT_EQ(other.state().volume, 20);
}

TEST(PowerEndToEnd, TheMacOfARememberedDeviceIsLearnedOnceAfterTheRemoteIsUp) {
    // An X-CERS TV remembered with its base URL: the start reads no documents, so before this it
    // never learned the MAC.
    sim::SimulatorOptions old;
    old.kind = sim::DeviceKind::Bd;
    SimulatedDevice device(old);
    ProgramRig rig;
    // Remembered with Devurl, the start reads no device documents and so does not learn the MAC
    // while starting.
    rig.writeSettings(QStringLiteral("[Settings]\r\nFirstrun=0\r\nUdn=%1\r\nDevurl=%2\r\nMAC=%3\r\n")
                          .arg(device.udn(), device.baseUrl(), FixedMacPlatform::kMac)
                          .toUtf8());
    rig.start();
    const auto atStart = device.httpRequests();
    EXPECT_TRUE(std::none_of(atStart.begin(), atStart.end(), [](const sim::LoggedRequest& r) {
        return r.path.endsWith("getSystemInformation");
    })) << "the start makes the same requests as before";
    EXPECT_TRUE(rig.form->session().wolMac.isEmpty());

    // Waits past kMacQuestionDelay, after which the program asks the device once for its system
    // information and saves the MAC as a Wolmac line.
    QTest::qWait(int(RemoteWindow::kMacQuestionDelay.count()) + 500);
    EXPECT_EQ(rig.form->session().wolMac, "30-52-cb-cc-16-ee");
    EXPECT_TRUE(rig.readSettings().contains("\r\nWolmac=30-52-cb-cc-16-ee\r\n"))
        << rig.readSettings().toStdString();
    const auto all = device.httpRequests();
    EXPECT_EQ(
        std::count_if(all.begin(), all.end(),
                      [](const sim::LoggedRequest& r) { return r.path.endsWith("getSystemInformation"); }),
        1);

    // Once a run: a connection again asks nothing more.
    rig.form->session().wolMac.clear();
    rig.form->connectDevice();
    ASSERT_TRUE(waitForConnection(*rig.form));
    QTest::qWait(int(RemoteWindow::kMacQuestionDelay.count()) + 500);
    ASSERT_TRUE(waitUntilIdle(*rig.form));
    EXPECT_TRUE(rig.form->session().wolMac.isEmpty());
}

} // namespace
} // namespace zappit::test
