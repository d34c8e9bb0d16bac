/*
 * Tests the context menu of the remote window, first on its own and then inside a RemoteWindow.
 * PopupMenu fills the QMenu it is given with its items and ties each one to a hook in Hooks. It
 * rereads the option marks and the wake item's state when aboutToShow is emitted, and it passes an
 * Error thrown by a hook to reportError. MainWindowMenuTest starts a real window with no
 * remembered device and with a selection that always declines. Its tests then follow the items to
 * the settings file, the auxiliary windows, the keyboard and a display change.
 */
#include "ui/picture/clickable_picture.h"
#include "ui/app/popup_menu.h"
#include "ui/app/remote_window.h"
#include "ui/windows/about_window.h"
#include "ui/windows/command_list_viewer.h"
#include "core/remote/display_change_watcher.h"
#include "ui/windows/text_input_window.h"

#include "support/fake_device_platform.h"
#include "core/platform/error.h"
#include "support/form_wait.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace zappit {
namespace {

// With no hooks at all, both option items are still checkable and start checked.
TEST(PopupMenu, ItemsInOrderFourSeparatorsAndBothOptionsChecked) {
    QMenu menu;
    PopupMenu popup(&menu, {});
    QStringList shown;
    for (const QAction* action : menu.actions())
        shown.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(shown,
              (QStringList{"Prev. Channel", "Widgets", "-", "Device Setup", "Pre-Shared Key...",
                           "Wake Up Device", "Command Setup", "Text Input...", "-", "Get Command List",
                           "Get Device Doc.", "-", "Register Server", "Unregister Server", "-", "About..."}));
    EXPECT_TRUE(popup.prevChannelItem->isCheckable() && popup.prevChannelItem->isChecked());
    EXPECT_TRUE(popup.widgetsItem->isCheckable() && popup.widgetsItem->isChecked());
    // The device document item is also found by its object name, and that name is what the
    // window's own lookups rely on.
    EXPECT_EQ(menu.findChild<QAction*>(QStringLiteral("GetDeviceDoc1")), popup.deviceDocumentItem);
}

// Triggering every item with an empty Hooks must neither throw nor report: a hook that is missing
// just means the item does nothing.
TEST(PopupMenu, AnItemWithoutItsHookDoesNothing) {
    QMenu menu;
    QStringList reported;
    PopupMenu::Hooks hooks;
    hooks.reportError = [&](const QString& text) { reported.append(text); };
    PopupMenu popup(&menu, hooks);
    for (QAction* action : menu.actions())
        EXPECT_NO_THROW(action->trigger()) << action->text().toStdString();
    EXPECT_TRUE(reported.isEmpty()) << reported.join(", ").toStdString();
}

TEST(PopupMenu, WakeUpDeviceIsEnabledOnlyWhileTheWindowSaysTheDeviceCanBeWoken) {
    QMenu menu;
    bool canWake = false;
    int wakes = 0;
    PopupMenu::Hooks hooks;
    hooks.canWakeDevice = [&] { return canWake; };
    hooks.wakeDevice = [&] { ++wakes; };
    PopupMenu popup(&menu, std::move(hooks));
    // The item is disabled from construction when the hook says no, before the menu has ever
    // opened.
    EXPECT_FALSE(popup.wakeUpDeviceItem->isEnabled());
    canWake = true;
    // Emitting aboutToShow does what opening the menu does, without a popup on screen: the wake
    // item's state is read again only at that point.
    Q_EMIT menu.aboutToShow();
    EXPECT_TRUE(popup.wakeUpDeviceItem->isEnabled());
    popup.wakeUpDeviceItem->trigger();
    EXPECT_EQ(wakes, 1);
    canWake = false;
    Q_EMIT menu.aboutToShow();
    EXPECT_FALSE(popup.wakeUpDeviceItem->isEnabled());
}

// Each non-separator item is triggered in menu order. A checkable item flips its mark and hands
// the new state to its setter: prev goes from true to 0, widgets from false to 1, and the bool
// prints as 0 or 1.
TEST(PopupMenu, EachItemCallsItsOwnHook) {
    QMenu menu;
    QStringList calls;
    bool prevChannel = true;
    bool widgets = false;
    PopupMenu::Hooks hooks;
    hooks.prevChannel = [&] { return prevChannel; };
    hooks.setPrevChannel = [&](bool on) {
        prevChannel = on;
        calls.append(QStringLiteral("prev %1").arg(on));
    };
    hooks.widgets = [&] { return widgets; };
    hooks.setWidgets = [&](bool on) {
        widgets = on;
        calls.append(QStringLiteral("widgets %1").arg(on));
    };
    hooks.deviceSetup = [&] { calls.append(QStringLiteral("setup")); };
    hooks.commandSetup = [&] { calls.append(QStringLiteral("commands")); };
    hooks.textInput = [&] { calls.append(QStringLiteral("text")); };
    hooks.getCommandList = [&] { calls.append(QStringLiteral("list")); };
    hooks.getDeviceDoc = [&] { calls.append(QStringLiteral("doc")); };
    hooks.registerServer = [&] { calls.append(QStringLiteral("register")); };
    hooks.unregisterServer = [&] { calls.append(QStringLiteral("unregister")); };
    hooks.about = [&] { calls.append(QStringLiteral("about")); };
    PopupMenu popup(&menu, hooks);
    // The marks show the window's options from the start.
    EXPECT_TRUE(popup.prevChannelItem->isChecked());
    EXPECT_FALSE(popup.widgetsItem->isChecked());

    for (QAction* action : menu.actions()) {
        if (!action->isSeparator())
            action->trigger();
    }
    // Items whose hook is left unset, Pre-Shared Key and Wake Up Device, leave nothing in the
    // list, so the order of the entries here is the order of the hooked items in the menu.
    EXPECT_EQ(calls, (QStringList{"prev 0", "widgets 1", "setup", "commands", "text", "list", "doc",
                                  "register", "unregister", "about"}));
    EXPECT_FALSE(popup.prevChannelItem->isChecked());
    EXPECT_TRUE(popup.widgetsItem->isChecked());

    // Changed by someone else (settings read at start): the marks follow when the menu opens.
    prevChannel = true;
    // The mark follows the getter only when the menu is about to show, not when the getter's value
    // changes.
    Q_EMIT menu.aboutToShow();
    EXPECT_TRUE(popup.prevChannelItem->isChecked());
}

// An Error thrown by a hook is caught inside the item and its text goes to reportError, one entry
// per failure in the order of the triggers, so trigger itself never throws.
TEST(PopupMenu, AFailingItemIsShownAndGoesNoFurther) {
    QMenu menu;
    QStringList reported;
    PopupMenu::Hooks hooks;
    hooks.registerServer = [] { throw Error(QStringLiteral("Cannot write the service file")); };
    hooks.setWidgets = [](bool) { throw Error(QStringLiteral("Cannot save the settings")); };
    hooks.reportError = [&](const QString& text) { reported.append(text); };
    PopupMenu popup(&menu, hooks);
    EXPECT_NO_THROW(popup.registerServerItem->trigger());
    EXPECT_NO_THROW(popup.widgetsItem->trigger());
    EXPECT_EQ(reported, (QStringList{"Cannot write the service file", "Cannot save the settings"}));
}

// Counts the cursor changes of the widget it watches.
class CursorChanges : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        // The comparison adds 0 or 1, so only CursorChange events are counted, and returning false
        // lets every event reach the widget.
        count += event->type() == QEvent::CursorChange;
        return false;
    }
};

class MainWindowMenuTest : public ::testing::Test {
protected:
    // The file closes when the constructor ends, so its contents are on disk before any window
    // reads them. With Firstrun=0 and no Udn, the start opens no selection, and the warning it
    // gives about the missing device is swallowed by the sink below.
    MainWindowMenuTest() {
        QFile file(settingsPath());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\r\nFirstrun=0\r\n");
    }

    std::unique_ptr<RemoteWindow> makeWindow() {
        auto form = std::make_unique<RemoteWindow>(platform, StartMode());
        form->setSettingsPath(settingsPath());
        form->setWarningSink([](const QString&) {});
        form->setDeviceSelection([this](QWidget* owner) {
            selectionOwners.append(owner);
            return false;
        });
        EXPECT_TRUE(form->start());
        EXPECT_TRUE(test::waitForConnection(*form));
        // The auxiliary windows (command list viewer, text input window) are created only here,
        // after the connection attempt has ended.
        form->createAuxiliaryWindows();
        // The power is read off the window's thread; the tests go on once it is in.
        EXPECT_TRUE(test::waitUntilIdle(*form));
        return form;
    }
    QString settingsPath() const { return dir.filePath(QStringLiteral("zappit.ini")); }

    QTemporaryDir dir;
    testing::FakeDevicePlatform platform;
    QList<QWidget*> selectionOwners;
};

TEST_F(MainWindowMenuTest, UntickedOptionsSurviveARestart) {
    auto form = makeWindow();
    // The menu belongs to the window; a null here would make every test that follows meaningless,
    // hence ASSERT.
    PopupMenu* menu = form->popupMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->prevChannelItem->isChecked());
    // Triggering a checked option unticks it and changes the window's own setting at once, as the
    // two checks below show.
    menu->prevChannelItem->trigger();
    menu->widgetsItem->trigger();
    EXPECT_FALSE(form->prevChannel());
    EXPECT_FALSE(form->widgets());
    form->close();

    QFile saved(settingsPath());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray settings = saved.readAll();
    // The close writes both options as 0, with the CRLF line ends the settings file uses
    // throughout.
    EXPECT_TRUE(settings.contains("PrevChannel=0\r\n")) << settings.toStdString();
    EXPECT_TRUE(settings.contains("Widgets=0\r\n"));

    auto again = makeWindow();
    EXPECT_FALSE(again->prevChannel());
    EXPECT_FALSE(again->popupMenu()->prevChannelItem->isChecked());
    EXPECT_FALSE(again->popupMenu()->widgetsItem->isChecked());
    // Trigger on the restored, unticked item turns the option back on, which proves the mark and
    // the window's value agree after the restart.
    again->popupMenu()->prevChannelItem->trigger();
    EXPECT_TRUE(again->prevChannel());
}

TEST_F(MainWindowMenuTest, ItemsReachTheirWindows) {
    auto form = makeWindow();
    PopupMenu* menu = form->popupMenu();

    menu->deviceSetupItem->trigger();
    // Device Setup passes the window itself as owner of the selection; the declining selection
    // leaves nothing else to check.
    EXPECT_EQ(selectionOwners, QList<QWidget*>{form.get()});

    menu->commandListItem->trigger();
    ASSERT_NE(form->commandListViewer, nullptr);
    EXPECT_TRUE(form->commandListViewer->isVisible());
    EXPECT_EQ(form->commandListViewer->windowTitle(), QStringLiteral("IRCC Commandlist for NO DEVICE !"));
    form->commandListViewer->close();
    // After its close the viewer is still there, and the device document item reuses it with a new
    // title that names the same missing device.
    menu->deviceDocumentItem->trigger();
    EXPECT_EQ(form->commandListViewer->windowTitle(), QStringLiteral("Device document for NO DEVICE !"));

    form->clickTextInput();
    ASSERT_NE(form->textInputWindow, nullptr);
    EXPECT_TRUE(form->textInputWindow->isVisible());
    EXPECT_EQ(form->textInputWindow->parentWidget(), form.get());

    // "About..." twice: each time a new modal window, gone when it closes.
    QList<QString> seen;
    for (int i = 0; i < 2; ++i) {
        // The timer fires inside the About window's modal loop, records its object name and
        // presses OK, so trigger returns once the window has closed.
        QTimer::singleShot(0, [&] {
            auto* about = qobject_cast<AboutWindow*>(QApplication::activeModalWidget());
            seen.append(about ? about->objectName() : QStringLiteral("none"));
            if (about) {
                EXPECT_EQ(about->parentWidget(), form.get());
                about->okButton->click();
            }
        });
        menu->aboutItem->trigger();
        // No AboutWindow is left as a child after each round, so each one is deleted when it
        // closes and the next trigger builds a new one; both carry the name "Form6".
        EXPECT_TRUE(form->findChildren<AboutWindow*>().isEmpty());
    }
    EXPECT_EQ(seen, (QList<QString>{"Form6", "Form6"}));
}

// Without a mouse, and without a screen reader's press action on "txt input": the Menu key opens the
// context menu, the arrow keys reach "Text Input..." and Enter opens the Text Input Window.
TEST_F(MainWindowMenuTest, TheKeyboardReachesTheTextInputWindowThroughTheMenu) {
    auto form = makeWindow();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QAction* item = form->contextMenu->findChild<QAction*>(QStringLiteral("TextInput1"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item, form->popupMenu()->textInputItem);
    EXPECT_EQ(item->text(), QStringLiteral("Text Input..."));
    ASSERT_FALSE(form->textInputWindow->isVisible());

    // The key goes to the window's handle, so it passes through the window's own key handling as a
    // real keypress would.
    QTest::keyClick(form->windowHandle(), Qt::Key_Menu);
    ASSERT_TRUE(form->contextMenu->isVisible());
    // Down from the first item, never more often than the menu has items.
    for (qsizetype step = 0; step < form->contextMenu->actions().size(); ++step) {
        // The loop ends as soon as the item is active, or after one step per action, so an item
        // the keys cannot reach fails the assert below instead of looping forever.
        if (form->contextMenu->activeAction() == item)
            break;
        QTest::keyClick(form->contextMenu, Qt::Key_Down);
    }
    ASSERT_EQ(form->contextMenu->activeAction(), item) << "the arrow keys do not reach the item";
    // Return triggers the active item, closing the menu and showing the Text Input Window.
    QTest::keyClick(form->contextMenu, Qt::Key_Return);
    EXPECT_FALSE(form->contextMenu->isVisible());
    EXPECT_TRUE(form->textInputWindow->isVisible());
    EXPECT_EQ(form->textInputWindow->windowTitle(), QStringLiteral("Text Input Window"));
}

TEST_F(MainWindowMenuTest, ADisplayChangeInstallsTheHandCursorAgain) {
    auto form = makeWindow();
    auto* picture = new ClickablePicture(form.get());
    auto* label = new QLabel(QStringLiteral("txt input"), form.get());
    label->setCursor(Qt::PointingHandCursor);
    auto* field = new QLabel(QStringLiteral("text"), form.get());
    field->setCursor(Qt::IBeamCursor);
    // The hand is set anew (the new screen may want another size of it); other cursors are left alone.
    CursorChanges labelChanges, fieldChanges;
    label->installEventFilter(&labelChanges);
    field->installEventFilter(&fieldChanges);
    // Whatever the picture held before, after the change it is the system's hand again.
    picture->setHotCursor(QCursor(Qt::CrossCursor));
    auto* watcher = form->findChild<DisplayChangeWatcher*>();
    ASSERT_NE(watcher, nullptr);
    QSignalSpy spy(watcher, &DisplayChangeWatcher::displayChanged);
    // The offscreen screen never changes on its own, so the test emits the geometry signal itself
    // with a new size.
    Q_EMIT QGuiApplication::primaryScreen()->geometryChanged(QRect(0, 0, 1920, 1080));
    // The watcher's signal may come only after the event loop has run, so the spy waits for up to
    // a second.
    ASSERT_TRUE(spy.wait(1000));
    EXPECT_EQ(picture->hotCursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    // Exactly one cursor change on the hand label shows that the hand was set again even though
    // the shape stayed the same, while the I-beam field got none.
    EXPECT_EQ(labelChanges.count, 1);
    EXPECT_EQ(fieldChanges.count, 0);
    EXPECT_EQ(field->cursor().shape(), Qt::IBeamCursor);
    // Nothing is moved or resized.
    EXPECT_EQ(form->size(), QSize(RemoteWindow::designedWidth, RemoteWindow::designedHeight));
}

} // namespace
} // namespace zappit
