/*
 * Tests a RemotesMenu that is put into a context menu and given fake hooks. The fixture hands it a
 * list of remote names and a queue of answers to the name prompt. It records which remotes were
 * opened, each prompt the menu showed and each error it reported. Tests read the submenu through
 * its captions and through actions found by object name.
 */
#include "ui/app/remotes_menu.h"

#include "core/platform/error.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace zappit {
namespace {

// The context menu with its last item, and a Remotes submenu whose remotes, openings and questions
// are the test's.
class RemotesMenuTest : public ::testing::Test {
protected:
    // Call this once per test, before captions or item, because both of them dereference remotes.
    // The "About..." action is added first so the test can check that the submenu is placed before
    // it. The default remote is recorded as "(default)" so it is told apart from named ones.
    RemotesMenu& make(const RemoteName& current) {
        about = context.addAction("About...");
        RemotesMenu::Hooks hooks;
        hooks.remoteNames = [this] { return names; };
        hooks.open = [this](const RemoteName& remote) {
            if (openFails)
                throw Error("Cannot start the remote.");
            opened.append(remote.isDefault() ? QStringLiteral("(default)") : remote.text());
        };
        // Each prompt records its pair of (last text, problem). Queued answers are handed out in
        // order, and an empty queue stands for Cancel.
        hooks.askName = [this](const QString& last, const QString& problem) -> std::optional<QString> {
            asked.append({last, problem});
            if (answers.isEmpty())
                return std::nullopt;
            return answers.takeFirst();
        };
        hooks.reportError = [this](const QString& text) { reported.append(text); };
        remotes = new RemotesMenu(&context, about, current, nullptr, std::move(hooks));
        return *remotes;
    }
    // A separator shows as "-", so the whole layout compares as one list.
    QStringList captions() const {
        QStringList list;
        for (QAction* action : remotes->menu()->actions())
            list.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return list;
    }
    QAction* item(const QString& objectName) const {
        return remotes->menu()->findChild<QAction*>(objectName);
    }

    QMenu context;
    QAction* about = nullptr;
    RemotesMenu* remotes = nullptr;
    QStringList names;
    QStringList opened;
    QList<QPair<QString, QString>> asked;
    QStringList answers;
    QStringList reported;
    bool openFails = false;
};

// With "Bd" current, the submenu lists Default Remote and the other names in the given order,
// leaves out Bd itself, then shows a separator and New Remote.
TEST_F(RemotesMenuTest, ListsTheOtherRemotesBeforeNewRemoteAndOpensTheOneChosen) {
    names = {"Avr", "Bd", "Tv"};
    make(*RemoteName::parse("Bd"));
    // The submenu stands before the context menu's last item.
    ASSERT_EQ(context.actions().size(), 2);
    EXPECT_EQ(context.actions().at(0)->menu(), remotes->menu());
    EXPECT_EQ(context.actions().at(0)->text(), "Remotes");
    EXPECT_EQ(captions(), (QStringList{"Default Remote", "Avr", "Tv", "-", "New Remote..."}));

    item("Remote_Tv")->trigger();
    item("DefaultRemote1")->trigger();
    EXPECT_EQ(opened, (QStringList{"Tv", "(default)"}));

    // A remote made meanwhile is there when the submenu opens next.
    names.append("Kitchen");
    // Emitting aboutToShow by hand stands in for opening the submenu. The names hook is read again
    // at that moment.
    Q_EMIT remotes->menu()->aboutToShow();
    EXPECT_EQ(captions(), (QStringList{"Default Remote", "Avr", "Tv", "Kitchen", "-", "New Remote..."}));
}

// When the current remote is the default and no other exists, neither Default Remote nor the
// separator appears.
TEST_F(RemotesMenuTest, TheDefaultRemoteShowsOnlyNewRemoteWhenThereIsNoOther) {
    make(RemoteName());
    EXPECT_EQ(captions(), (QStringList{"New Remote..."}));
}

// "2nd tv" starts with a digit and is refused. The second prompt gets it back as the last text,
// together with the rule. " Kitchen_TV " is accepted and opened without its surrounding spaces.
TEST_F(RemotesMenuTest, NewRemoteAsksAgainUntilTheNameIsValidThenOpensIt) {
    make(RemoteName());
    answers = {"2nd tv", " Kitchen_TV "};
    item("NewRemote1")->trigger();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], qMakePair(QString(), QString()));
    EXPECT_EQ(asked[1].first, "2nd tv");
    EXPECT_EQ(asked[1].second,
              "A remote's name starts with a letter and holds only letters, digits and underscores.");
    EXPECT_EQ(opened, (QStringList{"Kitchen_TV"}));

    // Cancel opens nothing; a failure to start is reported, not thrown through the menu.
    item("NewRemote1")->trigger();
    EXPECT_EQ(opened.size(), 1);
    // "Bd" is a valid name, but opening it throws. The menu must catch the Error and pass its text
    // to reportError.
    openFails = true;
    answers = {"Bd"};
    item("NewRemote1")->trigger();
    EXPECT_EQ(reported, (QStringList{"Cannot start the remote."}));
}

} // namespace
} // namespace zappit
