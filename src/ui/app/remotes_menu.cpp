/*
 * Builds the context menu's "Remotes" submenu and opens the remote an item names. The submenu is
 * rebuilt each time it is about to show. Each item ends in open(), which uses the hooks when set
 * and otherwise openRemote. openRemote either drives a running remote over the session bus, in an
 * asynchronous chain of CreateInstance, HideForm and Release, or starts a detached copy of this
 * program. "New Remote..." keeps asking in askNewName until RemoteName::problemWith finds nothing
 * wrong.
 */
#include "ui/app/remotes_menu.h"

#include "ui/windows/top_level_error.h"
#include "core/automation/automation_server.h"
#include "core/platform/error.h"
#include "core/app/program_paths.h"

#include <QAction>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QInputDialog>
#include <QMenu>
#include <QProcess>

namespace zappit {

namespace {

// Interface of the object that CreateInstance returns; HideForm and Release are called on it.
const QString objectInterface = QStringLiteral("Zappit.ISonyZappit");
// A remote that runs answers at once; one busy with its device is left alone after this.
constexpr int activationTimeoutMs = 5000;

// Every call goes to the remote's bus name and is asynchronous, with the 5000 ms timeout, so the
// caller gets a pending call and never blocks.
QDBusPendingCall callRemote(const QDBusConnection& bus, const RemoteName& remote, const QString& path,
                            const QString& interface, const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(remote.busName(), path, interface, method);
    message.setArguments(arguments);
    return bus.asyncCall(message, activationTimeoutMs);
}

// Makes an automation object of the running remote, shows its window and releases the object, without
// waiting for the answers on this window's thread.
void showRunningRemote(const QDBusConnection& bus, const RemoteName& remote) {
    // Watchers are children of qApp rather than of the menu, so the chain can finish even after
    // the menu is gone; each watcher deletes itself once finished.
    auto* created = new QDBusPendingCallWatcher(callRemote(bus, remote, AutomationServer::objectPath,
                                                           AutomationServer::serviceName,
                                                           QStringLiteral("CreateInstance"), {}),
                                                qApp);
    QObject::connect(
        created, &QDBusPendingCallWatcher::finished, qApp, [bus, remote](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> reply = *call;
            // On an error, a timeout included, no object path came back, so the chain stops here
            // and nothing is shown or released.
            if (reply.isError())
                return;
            const QString path = reply.value().path();
            auto* shown = new QDBusPendingCallWatcher(
                callRemote(bus, remote, path, objectInterface, QStringLiteral("HideForm"), {0}), qApp);
            QObject::connect(shown, &QDBusPendingCallWatcher::finished, qApp,
                             [bus, remote, path](QDBusPendingCallWatcher* done) {
                                 done->deleteLater();
                                 // Release is sent whether HideForm succeeded or not, and its
                                 // answer is not watched.
                                 callRemote(bus, remote, path, objectInterface, QStringLiteral("Release"),
                                            {});
                             });
        });
}

} // namespace

RemotesMenu::RemotesMenu(QMenu* contextMenu, QAction* before, RemoteName current, QWidget* owner, Hooks hooks)
    : QObject(contextMenu), menu_(new QMenu(tr("Remotes"), contextMenu)), current_(std::move(current)),
      owner_(owner), hooks_(std::move(hooks)) {
    menu_->setObjectName(QStringLiteral("Remotes1"));
    menu_->menuAction()->setObjectName(QStringLiteral("Remotes1"));
    // The submenu is a child of contextMenu, as is this object, so both live as long as the
    // context menu.
    contextMenu->insertMenu(before, menu_);
    connect(menu_, &QMenu::aboutToShow, this, &RemotesMenu::refresh);
    // Filled once here so the items exist before the first opening; aboutToShow rebuilds them each
    // time after that.
    refresh();
}

void RemotesMenu::refresh() {
    menu_->clear();
    // Only a named remote offers "Default Remote"; the default one does not list itself.
    if (!current_.isDefault()) {
        QAction* item = menu_->addAction(tr("Default Remote"));
        item->setObjectName(QStringLiteral("DefaultRemote1"));
        connect(item, &QAction::triggered, this, [this] { open(RemoteName()); });
    }
    const QStringList names = hooks_.remoteNames ? hooks_.remoteNames() : ProgramPaths::remoteNames();
    for (const QString& name : names) {
        const auto remote = RemoteName::parse(name);
        // Skips names that RemoteName::parse rejects, and the remote this copy runs.
        if (!remote || *remote == current_)
            continue;
        // The name is the folder's, never a text to translate or an accelerator to interpret.
        QAction* item = menu_->addAction(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setObjectName(QStringLiteral("Remote_") + name);
        connect(item, &QAction::triggered, this, [this, remote] { open(*remote); });
    }
    // The separator appears only when some item precedes "New Remote...", so an empty list shows
    // no stray line.
    if (!menu_->isEmpty())
        menu_->addSeparator();
    QAction* create = menu_->addAction(tr("New Remote..."));
    create->setObjectName(QStringLiteral("NewRemote1"));
    connect(create, &QAction::triggered, this, &RemotesMenu::newRemote);
}

void RemotesMenu::newRemote() {
    const std::optional<RemoteName> remote =
        askNewName(hooks_.askName ? hooks_.askName : dialogQuestion(owner_));
    // Its own name opens nothing new: this window is that remote.
    if (!remote || *remote == current_)
        return;
    open(*remote);
}

std::optional<RemoteName> RemotesMenu::askNewName(const NameQuestion& ask) {
    QString last;
    QString problem;
    for (;;) {
        // Each round shows the previous trimmed answer and the problem found with it. For example,
        // "  tv " is checked as "tv"; if it has a problem, the question comes back with "tv"
        // filled in and that problem shown.
        const std::optional<QString> answer = ask(last, problem);
        if (!answer)
            return std::nullopt;
        last = answer->trimmed();
        problem = RemoteName::problemWith(last);
        if (problem.isEmpty())
            return RemoteName::parse(last);
    }
}

void RemotesMenu::open(const RemoteName& remote) {
    runReportingErrors(
        [&] {
            if (hooks_.open)
                hooks_.open(remote);
            else
                openRemote(remote);
            return true;
        },
        hooks_.reportError ? hooks_.reportError : std::function<void(const QString&)>(&showTopLevelError));
}

RemotesMenu::NameQuestion RemotesMenu::dialogQuestion(QWidget* owner) {
    return [owner](const QString& last, const QString& problem) -> std::optional<QString> {
        QString label =
            tr("Name of the new remote (a letter, then letters, digits or underscores, at most 32):");
        // The problem goes above the prompt, separated by a blank line.
        if (!problem.isEmpty())
            label = problem + QStringLiteral("\n\n") + label;
        bool ok = false;
        const QString name =
            QInputDialog::getText(owner, tr("New Remote"), label, QLineEdit::Normal, last, &ok);
        // Cancel gives nothing; OK with an empty box gives an empty string, which askNewName then
        // checks like any other answer.
        if (!ok)
            return std::nullopt;
        return name;
    };
}

void RemotesMenu::openRemote(const RemoteName& remote) {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // A remote that owns its bus name is taken to be running; value() waits for the bus daemon's
    // answer. Without a bus connection, the code falls through to starting a process.
    if (bus.isConnected() && bus.interface()->isServiceRegistered(remote.busName()).value()) {
        showRunningRemote(bus, remote);
        return;
    }
    // The started process is detached, so it runs on independently of this one; failing to start
    // it throws an Error naming the remote.
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), remote.arguments()))
        throw Error(
            tr("Cannot start the remote %1.").arg(remote.isDefault() ? tr("Default Remote") : remote.text()));
}

} // namespace zappit
