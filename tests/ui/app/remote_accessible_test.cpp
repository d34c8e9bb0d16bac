// What a screen reader finds on the remote, asked through Qt's accessibility interfaces as its bridge
// asks them: the picture's 50 buttons with their names, descriptions and press actions, the labels as
// text, and the context menu opened from the keyboard.
#include "core/timer/repeat_timer.h"
#include "support/fake_device_platform.h"
#include "remote_fixture.h"

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zappit {
namespace {

using ::testing::IsEmpty;

class RemoteAccessibleTest : public ::testing::Test {
protected:
    RemoteAccessibleTest() : form(platform, StartMode()) {
        form.setSettingsPath(dir.filePath(QStringLiteral("zappit.ini")));
        form.setIrccSender([this](const QString& code) { sent.append(code); });
        form.setPause([this](std::chrono::milliseconds duration) { pauses.push_back(duration); });
        form.setLiveLeftButton([] { return false; });
        form.move(40, 30);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        picture = QAccessible::queryAccessibleInterface(form.picture);
    }

    QAccessibleInterface* button(int index) const { return picture ? picture->child(index) : nullptr; }
    QString code(CommandSlot slot) const { return form.commandSlots().activeCode(slot); }
    void press(int index) const {
        QAccessibleInterface* child = button(index);
        ASSERT_NE(child, nullptr);
        ASSERT_NE(child->actionInterface(), nullptr);
        child->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

    QTemporaryDir dir;
    testing::FakeDevicePlatform platform;
    RemoteWindow form;
    QAccessibleInterface* picture = nullptr;
    QStringList sent;
    std::vector<std::chrono::milliseconds> pauses;
};

TEST_F(RemoteAccessibleTest, ThePictureIsAGroupOfFiftyPushButtonsNamedAsOnTheRemote) {
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->role(), QAccessible::Grouping);
    EXPECT_EQ(picture->text(QAccessible::Name), QStringLiteral("Remote control"));
    ASSERT_EQ(picture->childCount(), 50);

    const struct {
        int index;
        const char* name;
        const char* description;
    } rows[] = {
        {0, "Previous channel", "Jump"},
        {1, "Close", ""},
        {2, "Volume up", "VolumeUp"},
        {5, "Channel down", "ChannelDown"},
        {9, "0", "Num0"},
        {17, "1", "Num1"},
        {20, "OK", "Confirm"},
        {28, "Guide", "EPG"},
        {29, "Info", "Display"},
        {33, "Widgets", "AppliCast"},
        {37, "i-Manual", "iManual"},
        {45, "Input", "Input"},
        {49, "Blue", "Blue"},
    };
    for (const auto& row : rows) {
        QAccessibleInterface* child = button(row.index);
        ASSERT_NE(child, nullptr) << row.index;
        EXPECT_EQ(child->role(), QAccessible::Button) << row.index;
        EXPECT_EQ(child->text(QAccessible::Name), QLatin1StringView(row.name));
        EXPECT_EQ(child->text(QAccessible::Description), QLatin1StringView(row.description));
        EXPECT_EQ(child->actionInterface()->actionNames(),
                  QStringList{QAccessibleActionInterface::pressAction()});
    }

    // Every button has a name of its own, sits where a click finds it, and is found back from there.
    const QMap<qsizetype, QPoint> points = testing::buttonPoints(form);
    QSet<QString> names;
    for (int index = 0; index < 50; ++index) {
        QAccessibleInterface* child = button(index);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child, button(index)) << "the same object each time it is asked for";
        EXPECT_EQ(child->parent(), picture);
        EXPECT_EQ(picture->indexOfChild(child), index);
        EXPECT_FALSE(child->state().invisible);
        names.insert(child->text(QAccessible::Name));
        const QPoint onScreen = form.mapToGlobal(points.value(index));
        EXPECT_TRUE(child->rect().contains(onScreen)) << index;
        EXPECT_EQ(picture->childAt(onScreen.x(), onScreen.y()), child) << index;
    }
    EXPECT_EQ(names.size(), 50);
}

TEST_F(RemoteAccessibleTest, TheOptionsRenameTheTwoButtonsTheyChange) {
    form.setPrevChannel(false);
    form.setWidgets(false);
    EXPECT_EQ(button(0)->text(QAccessible::Name), QStringLiteral("Sync menu"));
    EXPECT_EQ(button(0)->text(QAccessible::Description), QStringLiteral("SyncMenu"));
    EXPECT_EQ(button(33)->text(QAccessible::Name), QStringLiteral("Internet video"));
    EXPECT_EQ(button(33)->text(QAccessible::Description), QStringLiteral("InternetVideo"));
}

// What a screen reader is told: the events Qt's bridge passes on, caught in its place. Qt raises them
// only while a platform bridge runs, which the offscreen platform has none of; the CTest entry
// remote_accessible_events_test runs these tests with one.
class AnnouncedNames {
public:
    AnnouncedNames() {
        seen().clear();
        previous_ = QAccessible::installUpdateHandler(&record);
    }
    ~AnnouncedNames() { QAccessible::installUpdateHandler(previous_); }
    AnnouncedNames(const AnnouncedNames&) = delete;
    AnnouncedNames& operator=(const AnnouncedNames&) = delete;

    // Whether events are raised at all here; the bridge switches itself on once the event loop runs.
    static bool raised() {
        return QGuiApplication::platformName() != QLatin1String("offscreen") &&
               QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000);
    }

    // The name changes told of interface, each with the name it had at that moment.
    QStringList of(QAccessibleInterface* interface) const {
        QStringList names;
        const QAccessible::Id id = QAccessible::uniqueId(interface);
        for (const auto& [changed, name] : seen()) {
            if (changed == id)
                names.append(name);
        }
        return names;
    }
    void clear() { seen().clear(); }

private:
    static std::vector<std::pair<QAccessible::Id, QString>>& seen() {
        static std::vector<std::pair<QAccessible::Id, QString>> events;
        return events;
    }
    static void record(QAccessibleEvent* event) {
        if (event->type() != QAccessible::NameChanged)
            return;
        QAccessibleInterface* changed = event->accessibleInterface();
        seen().emplace_back(changed ? QAccessible::uniqueId(changed) : 0,
                            changed ? changed->text(QAccessible::Name) : QString());
    }

    QAccessible::UpdateHandler previous_ = nullptr;
};

// A screen reader hears of a button whose meaning changed under the user's finger, as a sighted user
// sees the label change; both ways back and forth.
TEST_F(RemoteAccessibleTest, TheOptionsAnnounceTheNewNamesOfTheirButtons) {
    if (!AnnouncedNames::raised())
        GTEST_SKIP() << "no accessibility bridge on the " << QGuiApplication::platformName().toStdString()
                     << " platform (remote_accessible_events_test runs this with one)";
    ASSERT_NE(button(0), nullptr);
    ASSERT_NE(button(33), nullptr);
    AnnouncedNames announced;
    const struct {
        bool prevChannel;
        bool widgets;
        const char* button0;
        const char* button33;
    } rows[] = {
        {false, true, "Sync menu", "Widgets"},
        {false, false, "Sync menu", "Internet video"},
        {true, false, "Previous channel", "Internet video"},
        {true, true, "Previous channel", "Widgets"},
    };
    for (const auto& row : rows) {
        announced.clear();
        form.setPrevChannel(row.prevChannel);
        form.setWidgets(row.widgets);
        EXPECT_EQ(button(0)->text(QAccessible::Name), QLatin1StringView(row.button0));
        EXPECT_EQ(button(33)->text(QAccessible::Name), QLatin1StringView(row.button33));
        EXPECT_THAT(announced.of(button(0)), ::testing::Contains(QLatin1StringView(row.button0)))
            << row.prevChannel << row.widgets;
        EXPECT_THAT(announced.of(button(33)), ::testing::Contains(QLatin1StringView(row.button33)))
            << row.prevChannel << row.widgets;
    }
}

TEST_F(RemoteAccessibleTest, ThePressActionSendsAsAClickDoes) {
    const struct {
        int index;
        CommandSlot slot;
    } rows[] = {{5, CommandSlot::ChannelDown},
                {17, CommandSlot::Num1},
                {0, CommandSlot::Jump},
                {33, CommandSlot::AppliCast}};
    for (const auto& row : rows) {
        sent.clear();
        press(row.index);
        EXPECT_EQ(sent, QStringList{code(row.slot)}) << row.index;
    }
    EXPECT_THAT(pauses, IsEmpty());

    // A repeating button pauses and arms its repeat as under the pointer; the release that follows at
    // once ends it, so one press is one send.
    sent.clear();
    press(2);
    EXPECT_EQ(sent, QStringList{code(CommandSlot::VolumeUp)});
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(200)});
    EXPECT_FALSE(form.repeatTimer->enabled());
    EXPECT_EQ(form.dragMoveCount(), 0);
    EXPECT_EQ(form.pos(), QPoint(40, 30));

    // Close closes, as its click does.
    press(1);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(RemoteAccessibleTest, APressOfAButtonOfAPictureThatIsDisabledDoesNothing) {
    form.picture->setEnabled(false);
    EXPECT_TRUE(button(5)->state().disabled);
    press(5);
    EXPECT_THAT(sent, IsEmpty());
}

TEST_F(RemoteAccessibleTest, TheLabelsAreTextNamedByWhatTheySayAndTxtInputIsAButton) {
    form.deviceNameLabel->setText(QStringLiteral("BRAVIA KDL-40CX520"));
    for (QLabel* label : {form.deviceNameLabel, form.prevChannelLabel}) {
        QAccessibleInterface* text = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->role(), QAccessible::StaticText);
        EXPECT_EQ(text->text(QAccessible::Name), label->text());
    }
    form.setPrevChannel(false);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.prevChannelLabel)->text(QAccessible::Name),
              QStringLiteral("SYNC"));

    // "txt input" opens the Text Input Window when clicked: to a screen reader it is a button.
    QAccessibleInterface* textInput = QAccessible::queryAccessibleInterface(form.textInputLabel);
    ASSERT_NE(textInput, nullptr);
    EXPECT_EQ(textInput->role(), QAccessible::Button);
    EXPECT_EQ(textInput->text(QAccessible::Name), QStringLiteral("txt input"));
    ASSERT_NE(textInput->actionInterface(), nullptr);
    QSignalSpy requested(&form, &RemoteWindow::textInputRequested);
    textInput->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(requested.count(), 1);
    EXPECT_THAT(sent, IsEmpty());
}

TEST_F(RemoteAccessibleTest, TheMenuKeyAndShiftF10OpenTheContextMenuAtTheWindow) {
    QAction* first = form.contextMenu->addAction(QStringLiteral("Prev. Channel"));
    form.contextMenu->addAction(QStringLiteral("Widgets"));
    QWindow* window = form.windowHandle();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    } rows[] = {
        {Qt::Key_Menu, Qt::NoModifier, true},
        {Qt::Key_F10, Qt::ShiftModifier, true},
        {Qt::Key_F10, Qt::NoModifier, false},
        {Qt::Key_F10, Qt::ControlModifier, false},
    };
    for (const auto& row : rows) {
        QTest::keyClick(window, row.key, row.modifiers);
        EXPECT_EQ(form.contextMenu->isVisible(), row.opens) << row.key << " " << row.modifiers;
        if (!row.opens)
            continue;
        EXPECT_TRUE(form.frameGeometry().contains(form.contextMenu->pos()));
        EXPECT_EQ(form.contextMenu->activeAction(), first);
        form.contextMenu->hide();
    }
}

} // namespace
} // namespace zappit
