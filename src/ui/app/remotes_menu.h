#pragma once

#include "core/app/remote_name.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace zappit {

// The context menu's "Remotes": the other remotes, each of which opens its window, and "New
// Remote...", which asks for a name and starts that remote, with the device selection of a first
// run. Every remote runs as a process of its own; one that runs already is shown rather than
// started a second time. The items are made afresh each time the submenu opens, so a remote made
// meanwhile by another copy is there.
class RemotesMenu : public QObject {
    Q_OBJECT
public:
    // Asks for a new remote's name, showing the last answer and what is wrong with it; nothing on
    // Cancel.
    using NameQuestion = std::function<std::optional<QString>(const QString& last, const QString& problem)>;

    struct Hooks {
        // The named remotes there are; ProgramPaths::remoteNames() unless set.
        std::function<QStringList()> remoteNames;
        // Brings the remote's window up; openRemote() unless set. Throws Error when it cannot.
        std::function<void(const RemoteName&)> open;
        // Asks for a new remote's name, showing the problem with the last one; nothing on Cancel.
        NameQuestion askName;
        // Failures of open; the program's top-level error box unless set.
        std::function<void(const QString&)> reportError;
    };

    // Adds the submenu to contextMenu, in front of before (at the end when null). current is the
    // remote this copy runs; owner is the window the name question belongs to.
    RemotesMenu(QMenu* contextMenu, QAction* before, RemoteName current, QWidget* owner, Hooks hooks = {});

    QMenu* menu() const { return menu_; }
    // Makes the items as they are now; done whenever the submenu opens.
    void refresh();
    // "New Remote...": asks until the name is valid or the question is cancelled, then opens it.
    void newRemote();

    // Shows a remote that runs (it owns its bus name) through its automation interface, or starts
    // `zappit --remote NAME` (plain `zappit` for the default one) as a process of its own.
    static void openRemote(const RemoteName& remote);
    // Asks until the answer is a valid name or the question is cancelled.
    static std::optional<RemoteName> askNewName(const NameQuestion& ask);
    // The question as a text box over owner.
    static NameQuestion dialogQuestion(QWidget* owner);

private:
    void open(const RemoteName& remote);

    QMenu* menu_;
    RemoteName current_;
    QWidget* owner_;
    Hooks hooks_;
};

} // namespace zappit
