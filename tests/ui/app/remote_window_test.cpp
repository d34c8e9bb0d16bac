#include "core/timer/repeat_timer.h"
#include "support/fake_device_platform.h"
#include "core/platform/error.h"
#include "ui/platform/live_mouse.h"
#include "core/remote/remote_buttons.h"
#include "support/scoped_zappit_home.h"
#include "remote_fixture.h"
#include "support/remote_button_table.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zappit {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Send {
    quint32 at;
    QString code;
    bool operator==(const Send&) const = default;
};

QString code(const RemoteWindow& form, CommandSlot slot) {
    return form.commandSlots().activeCode(slot);
}

// The main window on a hand-driven clock: every send, pause and reported error is recorded, pauses
// advance the clock instead of sleeping, and the left button's live state is whatever the test says.
class RemoteWindowTest : public ::testing::Test {
protected:
    RemoteWindowTest() : form(platform, StartMode(), nullptr, [this] { return now; }) {
        form.setSettingsPath(dir.filePath(QStringLiteral("zappit.ini")));
        form.setIrccSender([this](const QString& code) {
            const QCursor* pointer = QApplication::overrideCursor();
            busyAtSend.push_back(pointer != nullptr && pointer->shape() == Qt::WaitCursor);
            sends.push_back({now - start, code});
            if (failSends)
                throw Error(QStringLiteral("Cannot accept the IRCC Code"));
        });
        form.setPause([this](milliseconds duration) {
            pauses.push_back(duration);
            now += quint32(duration.count());
        });
        form.setLiveLeftButton([this] { return leftDown; });
        form.setErrorReporter([this](const QString& text) { errors.append(text); });
        form.move(10, 0);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        window = form.windowHandle();
        points = testing::buttonPoints(form);
    }
    ~RemoteWindowTest() override {
        // Leaves QTest's idea of the held buttons clean for the next test.
        if (leftDown)
            release();
    }

    void press(qsizetype button, Qt::MouseButton which = Qt::LeftButton) {
        pressAt(points.value(button), which);
    }
    void pressAt(QPoint p, Qt::MouseButton which = Qt::LeftButton) {
        leftDown = leftDown || which == Qt::LeftButton;
        QTest::mousePress(window, which, {}, p);
    }
    void release(QPoint p = {5, 300}, Qt::MouseButton which = Qt::LeftButton) {
        if (which == Qt::LeftButton)
            leftDown = false;
        QTest::mouseRelease(window, which, {}, p);
    }
    // Runs the timer as the event loop would, on every millisecond up to `until` (from the start of
    // the test): the tick rule while it is attached, a failing tick handed to its error handler.
    void holdUntil(quint32 until) {
        RepeatTimer& timer = *form.repeatTimer;
        while (now - start < until) {
            ++now;
            if (!timer.idleAttached())
                continue;
            try {
                timer.idleTick();
            } catch (...) {
                timer.onException(&timer, std::current_exception());
            }
        }
    }
    QStringList sentCodes() const {
        QStringList codes;
        for (const Send& send : sends)
            codes.append(send.code);
        return codes;
    }
    std::vector<quint32> sendTimes() const {
        std::vector<quint32> times;
        for (const Send& send : sends)
            times.push_back(send.at);
        return times;
    }

    QTemporaryDir dir;
    testing::FakeDevicePlatform platform;
    const quint32 start = 0xffffff00u; // just before the clock wraps, which a hold must ride over
    quint32 now = start;
    RemoteWindow form;
    QWindow* window = nullptr;
    QMap<qsizetype, QPoint> points;
    std::vector<Send> sends;
    std::vector<bool> busyAtSend;
    std::vector<milliseconds> pauses;
    QStringList errors;
    bool failSends = false;
    bool leftDown = false;
};

TEST_F(RemoteWindowTest, LaidOutAsTheRemote) {
    EXPECT_EQ(form.size(), QSize(188, 658));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form.picture->geometry(), QRect(1, 1, 186, 656));
    EXPECT_EQ(form.picture->picture().size(), QSize(185, 655));
    EXPECT_TRUE(form.picture->stretch());
    EXPECT_TRUE(form.picture->center());
    EXPECT_EQ(form.picture->hotSpots().count(), RemoteButtons::kCount);
    // Every button can be hit somewhere, and the points found are where the table says.
    EXPECT_EQ(points.size(), RemoteButtons::kCount);
    EXPECT_EQ(form.windowIcon().availableSizes().value(0), QSize(64, 64));

    const struct {
        QLabel* label;
        QRect geometry;
        QString text;
    } labels[] = {
        {form.textInputBackdrop, {70, 18, 54, 25}, {}},
        {form.textInputLabel, {70, 20, 54, 20}, QStringLiteral("txt input")},
        {form.prevChannelLabel, {71, 188, 54, 15}, QStringLiteral("Prev.Chan")},
        {form.widgetLabel, {142, 145, 34, 12}, QStringLiteral("Widget")},
        {form.deviceNameLabel, {17, 636, 153, 17}, QStringLiteral("NO DEVICE !")},
    };
    for (const auto& expected : labels) {
        EXPECT_EQ(expected.label->geometry(), expected.geometry) << expected.text.toStdString();
        EXPECT_EQ(expected.label->text(), expected.text);
        EXPECT_TRUE(expected.label->isVisible()) << expected.text.toStdString();
    }
    // The labels lie over the picture, and "txt input" and the status line over no button.
    EXPECT_EQ(form.childAt(form.prevChannelLabel->geometry().center()), form.prevChannelLabel);
    for (QLabel* label : {form.textInputLabel, form.deviceNameLabel}) {
        const QRect area = label->geometry().translated(-1, -1);
        for (auto it = points.cbegin(); it != points.cend(); ++it)
            EXPECT_FALSE(area.contains(*it - QPoint(1, 1))) << "button " << it.key();
    }
}

TEST_F(RemoteWindowTest, EveryButtonSendsItsSlotsActiveCodeOnce) {
    for (qsizetype button = 0; button < RemoteButtons::kCount; ++button) {
        if (button == RemoteButtons::kCloseButton)
            continue;
        sends.clear();
        press(button);
        release(points.value(button));
        const CommandSlot slot = testing::RemoteButtonAt(button).action.slotWith(true, true);
        EXPECT_EQ(sentCodes(), QStringList{code(form, slot)}) << "button " << button;
    }
}

TEST_F(RemoteWindowTest, OptionsChooseTheSlotOfButtonsZeroAndThirtyThreeAndTheLabels) {
    const struct {
        bool prevChannel;
        bool widgets;
        CommandSlot button0;
        CommandSlot button33;
        const char* label3;
    } cases[] = {
        {true, true, CommandSlot::Jump, CommandSlot::AppliCast, "Prev.Chan"},
        {false, false, CommandSlot::SyncMenu, CommandSlot::InternetVideo, "SYNC"},
        {true, false, CommandSlot::Jump, CommandSlot::InternetVideo, "Prev.Chan"},
    };
    QSignalSpy changed(&form, &RemoteWindow::optionsChanged);
    for (const auto& c : cases) {
        form.setPrevChannel(c.prevChannel);
        form.setWidgets(c.widgets);
        EXPECT_EQ(form.prevChannelLabel->text(), QLatin1StringView(c.label3));
        EXPECT_EQ(form.widgetLabel->isVisible(), c.widgets);
        sends.clear();
        for (qsizetype button : {RemoteButtons::kPrevChannelButton, RemoteButtons::kWidgetsButton}) {
            press(button);
            release(points.value(button));
        }
        QTest::mouseClick(form.prevChannelLabel, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(window, Qt::Key_Backspace);
        EXPECT_EQ(sentCodes(), (QStringList{code(form, c.button0), code(form, c.button33),
                                            code(form, c.button0), code(form, c.button0)}));
    }
    EXPECT_EQ(changed.count(), 6);
}

TEST_F(RemoteWindowTest, LabelClicks) {
    QSignalSpy textInput(&form, &RemoteWindow::textInputRequested);
    QTest::mouseClick(form.textInputLabel, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(textInput.count(), 1);
    EXPECT_THAT(sends, IsEmpty());

    // "Widget" reacts to nothing, even where it lies over button 33.
    const QPoint overButton33(159, 156);
    ASSERT_NE(form.picture->spotAtClient(overButton33 - QPoint(1, 1)), nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {}, overButton33);
    EXPECT_THAT(sends, IsEmpty());

    // A failing "Prev.Chan" is not swallowed like a button's: it goes to the top-level handler.
    failSends = true;
    QTest::mouseClick(window, Qt::LeftButton, {}, form.prevChannelLabel->geometry().center());
    EXPECT_EQ(sentCodes(), QStringList{code(form, CommandSlot::Jump)});
    EXPECT_EQ(errors, QStringList{QStringLiteral("Cannot accept the IRCC Code")});
    EXPECT_EQ(textInput.count(), 1);
}

TEST_F(RemoteWindowTest, AFaultOfTheProgramUnderAButtonIsShownNotSwallowed) {
    // A device failure under a button is dropped; anything else is reported and goes no further.
    form.setIrccSender([](const QString&) { throw std::logic_error("no such slot"); });
    press(6);
    release(points.value(6));
    EXPECT_EQ(errors, QStringList{QStringLiteral("no such slot")});
}

TEST_F(RemoteWindowTest, CloseButtonClosesAtThePressAndSaves) {
    form.move(33, 44);
    press(RemoteButtons::kCloseButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_THAT(sends, IsEmpty());
    QFile settings(dir.filePath(QStringLiteral("zappit.ini")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray saved = settings.readAll();
    EXPECT_TRUE(saved.contains("Wleft=33\r\nWtop=44")) << saved.toStdString();
}

TEST_F(RemoteWindowTest, RightPressOpensTheMenuAPixelUpLeftAndSendsNothing) {
    form.contextMenu->addAction(QStringLiteral("Device Setup"));
    const QPoint at = points.value(45); // Input
    pressAt(at, Qt::RightButton);
    EXPECT_THAT(sends, IsEmpty());
    EXPECT_TRUE(form.contextMenu->isVisible());
    EXPECT_EQ(form.contextMenu->pos(), form.mapToGlobal(at) - QPoint(1, 1));
    form.contextMenu->hide();
    release(at, Qt::RightButton);
    // A right press starts no drag: the next left drag still waits for its fourth movement.
    EXPECT_EQ(form.dragMoveCount(), 0);
}

TEST_F(RemoteWindowTest, DragMovesTheWindowFromTheFourthMovement) {
    const QPoint grabbed(5, 300); // between the buttons
    ASSERT_EQ(form.picture->spotAtClient(grabbed - QPoint(1, 1)), nullptr);
    form.move(100, 20);
    pressAt(grabbed);
    EXPECT_THAT(sends, IsEmpty());
    for (int i = 1; i <= 3; ++i) {
        QTest::mouseMove(window, grabbed + QPoint(10 * i, 5 * i));
        EXPECT_EQ(form.pos(), QPoint(100, 20)) << "movement " << i;
    }
    QTest::mouseMove(window, grabbed + QPoint(40, 20));
    EXPECT_EQ(form.pos(), QPoint(140, 40));
    // The grabbed point stays under the pointer: the same screen offset moves the window on.
    QTest::mouseMove(window, grabbed + QPoint(10, 10));
    EXPECT_EQ(form.pos(), QPoint(150, 50));
    release(grabbed);
    EXPECT_EQ(form.dragMoveCount(), 0);

    // Holding a repeating button drags just the same.
    press(2);
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(window, points.value(2) + QPoint(0, i));
    EXPECT_EQ(form.pos(), QPoint(150, 54));
}

TEST_F(RemoteWindowTest, WhereTheCompositorMovesWindowsTheDragIsHandedToItAndThePressEnds) {
    int handedOver = 0;
    form.setSystemMove([&] {
        ++handedOver;
        return true;
    });
    form.move(100, 20);
    press(2); // VolumeUp, which repeats while held
    ASSERT_TRUE(form.repeatTimer->enabled());
    for (int i = 1; i <= 3; ++i)
        QTest::mouseMove(window, points.value(2) + QPoint(0, i));
    EXPECT_EQ(handedOver, 0);
    QTest::mouseMove(window, points.value(2) + QPoint(0, 4));
    EXPECT_EQ(handedOver, 1);
    EXPECT_EQ(form.pos(), QPoint(100, 20));
    // The release goes to the compositor, so the repeat and the drag end at the hand-over.
    EXPECT_FALSE(form.repeatTimer->enabled());
    EXPECT_EQ(form.dragMoveCount(), 0);
    holdUntil(now - start + 1000);
    EXPECT_EQ(sentCodes(), QStringList{code(form, CommandSlot::VolumeUp)});

    // A window system that declines leaves the drag to the window itself.
    release(points.value(2));
    form.setSystemMove([] { return false; });
    pressAt({5, 300});
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(window, QPoint(5, 300) + QPoint(10 * i, 0));
    EXPECT_EQ(form.pos(), QPoint(140, 20));
}

TEST_F(RemoteWindowTest, HoldingVolumeUpForASecondSendsSixTimes) {
    press(2);
    EXPECT_EQ(now - start, 200u);
    EXPECT_TRUE(form.repeatTimer->enabled());
    EXPECT_EQ(form.repeatCode(), code(form, CommandSlot::VolumeUp));
    holdUntil(1000);
    release(points.value(2));
    holdUntil(1400);
    EXPECT_EQ(sendTimes(), (std::vector<quint32>{0, 350, 500, 650, 800, 950}));
    EXPECT_EQ(sentCodes(), QStringList(6, code(form, CommandSlot::VolumeUp)));
    EXPECT_FALSE(form.repeatTimer->enabled());
}

TEST_F(RemoteWindowTest, ShortClicksAndOtherButtonsSendOnce) {
    // A release within the 200 ms pause is handled after it and stops the timer before its first tick.
    press(22); // Up
    release(points.value(22));
    // ChannelUp, Confirm and Num5 do not repeat however long they are held.
    for (qsizetype button : {4, 20, 15}) {
        press(button);
        holdUntil(now - start + 1000);
        release(points.value(button));
    }
    holdUntil(now - start + 1000);
    EXPECT_EQ(sentCodes(), (QStringList{code(form, CommandSlot::Up), code(form, CommandSlot::ChannelUp),
                                        code(form, CommandSlot::Confirm), code(form, CommandSlot::Num5)}));
    EXPECT_EQ(pauses, std::vector<milliseconds>{milliseconds(200)});
}

TEST_F(RemoteWindowTest, TheLiveButtonDecidesEachTickAndALateTickSendsOnce) {
    press(24);        // Right
    leftDown = false; // released, but the release is still on its way
    holdUntil(700);
    EXPECT_EQ(sends.size(), 1u);
    leftDown = true;
    holdUntil(850);
    EXPECT_EQ(sends.size(), 2u);
    // The window stalled for 400 ms: one tick, one send.
    now += 400;
    form.repeatTimer->idleTick();
    EXPECT_EQ(sendTimes(), (std::vector<quint32>{0, 800, 1250}));
}

TEST_F(RemoteWindowTest, ReleaseOutsideTheWindowStopsTheRepeat) {
    press(3); // VolumeDown
    holdUntil(400);
    // The picture keeps the pointer from press to release, so the release reaches it from anywhere.
    release(QPoint(-300, 900));
    EXPECT_FALSE(form.repeatTimer->enabled());
    holdUntil(2000);
    EXPECT_EQ(sendTimes(), (std::vector<quint32>{0, 350}));
}

TEST_F(RemoteWindowTest, AnotherActiveApplicationPausesTheRepeat) {
    press(21); // Down
    holdUntil(400);
    form.repeatTimer->activationHook(false);
    holdUntil(1000);
    EXPECT_EQ(sends.size(), 2u);
    // Back with the button still held: the next send a full interval later.
    form.repeatTimer->activationHook(true);
    holdUntil(1200);
    EXPECT_EQ(sendTimes(), (std::vector<quint32>{0, 350, 1150}));
}

TEST_F(RemoteWindowTest, FailuresOfAPressAreSilentAndArmNoRepeat) {
    failSends = true;
    press(2);
    EXPECT_FALSE(form.repeatTimer->enabled());
    EXPECT_THAT(pauses, IsEmpty());
    holdUntil(1000);
    release(points.value(2));
    EXPECT_EQ(sends.size(), 1u);
    EXPECT_THAT(errors, IsEmpty());

    // A tick whose send fails goes to the top-level handler once and ends the repeat: the message
    // box takes the release, and a running timer would resend at the next click anywhere.
    failSends = false;
    press(2);
    failSends = true;
    holdUntil(now - start + 1000);
    EXPECT_EQ(errors, QStringList{QStringLiteral("Cannot accept the IRCC Code")});
    EXPECT_FALSE(form.repeatTimer->enabled());
    EXPECT_EQ(sends.size(), 3u);
}

TEST_F(RemoteWindowTest, CommittedEditsAreSentByTheNextPress) {
    form.commandSlots().setWorkingCode(CommandSlot::Mute, QStringLiteral("AAAAAQAAAAEAAAAUAw=="));
    form.commandSlots().setWorkingCode(CommandSlot::Num7, QStringLiteral("-"));
    const ScopedZappitHome home;
    ASSERT_TRUE(form.commandSlots().commit());
    press(6);
    release(points.value(6));
    press(11);
    release(points.value(11));
    EXPECT_EQ(sentCodes(), (QStringList{QStringLiteral("AAAAAQAAAAEAAAAUAw=="), QStringLiteral("-")}));
}

TEST_F(RemoteWindowTest, KeysAreSeenFirstSendAndPauseUnlessTheSendFailed) {
    // A control with the keyboard focus does not hide the keys from the window.
    auto* field = new QLineEdit(&form);
    field->setGeometry(0, 0, 1, 1);
    field->show();
    field->setFocus();
    QTest::keyClick(window, Qt::Key_Shift);
    QTest::keyClick(window, Qt::Key_5);
    QTest::keyClick(window, Qt::Key_Delete);
    QTest::keyClick(window, Qt::Key_F5);
    EXPECT_EQ(sentCodes(), (QStringList{code(form, CommandSlot::Options), code(form, CommandSlot::Num5),
                                        QStringLiteral("AAAAAQAAAAEAAAAVAw==")}));
    EXPECT_EQ(pauses, std::vector<milliseconds>(4, milliseconds(125)));
    // The key goes on to the control as usual.
    EXPECT_EQ(field->text(), QStringLiteral("5"));

    failSends = true;
    pauses.clear();
    QTest::keyClick(window, Qt::Key_Home);
    EXPECT_EQ(sentCodes().last(), code(form, CommandSlot::VolumeUp));
    EXPECT_THAT(pauses, IsEmpty());
    // The keyboard does not touch the repeat.
    EXPECT_TRUE(form.repeatCode().isEmpty());
}

TEST_F(RemoteWindowTest, EverySendShowsTheBusyPointerAndAFailedKeyRepeatsNothing) {
    press(2);
    release(points.value(2));
    QTest::keyClick(window, Qt::Key_Home);
    failSends = true;
    press(2);
    release(points.value(2));
    QTest::keyClick(window, Qt::Key_Home);
    EXPECT_EQ(busyAtSend, std::vector<bool>(4, true));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the pointer stayed busy";

    // The key is held: its auto-repeats wait for nobody while its sends fail, and a fresh press
    // tries again.
    const auto keyDown = [this](bool autoRepeat) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(window, &event);
    };
    const size_t before = sends.size();
    keyDown(false);
    for (int i = 0; i < 5; ++i)
        keyDown(true);
    EXPECT_EQ(sends.size(), before + 1);
    failSends = false;
    keyDown(true);
    EXPECT_EQ(sends.size(), before + 1);
    keyDown(false);
    keyDown(true);
    EXPECT_EQ(sends.size(), before + 3);
}

TEST_F(RemoteWindowTest, WithoutX11TheLiveButtonIsQtsView) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    pressAt({5, 300});
    EXPECT_TRUE(LiveMouse::leftButtonDown());
    release();
    EXPECT_FALSE(LiveMouse::leftButtonDown());
}

// On the real event loop and clock, with loose bounds: the timer is really bound to the loop.
TEST(RemoteWindowRealTime, HoldingRepeatsAboutEvery150ms) {
    testing::FakeDevicePlatform platform;
    RemoteWindow form(platform, StartMode());
    QTemporaryDir dir;
    form.setSettingsPath(dir.filePath(QStringLiteral("zappit.ini")));
    QElapsedTimer clock;
    std::vector<qint64> at;
    form.setIrccSender([&](const QString&) { at.push_back(clock.elapsed()); });
    form.setLiveLeftButton([] { return true; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.repeatTimer->activationHook(true);
    const QPoint volumeUp = testing::buttonPoints(form).value(2);
    clock.start();
    QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, volumeUp);
    QTest::qWait(1000);
    QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, volumeUp);
    const size_t held = at.size();
    QTest::qWait(400);
    EXPECT_EQ(at.size(), held) << "sends after the release";
    ASSERT_GE(at.size(), 3u);
    EXPECT_LE(at.size(), 7u);
    EXPECT_GE(at[1], 330);
    for (size_t i = 2; i < at.size(); ++i)
        EXPECT_GE(at[i] - at[i - 1], 140) << "send " << i;
}

} // namespace
} // namespace zappit
