/*
 * Publishes a factory object under a bus name, hands out automation objects at numbered paths
 * below objectPath, and keeps each one in objects_ with the unique bus name of its creator. The
 * creators_ watcher reports when a creator leaves the bus, and creatorLeft then drops that
 * creator's queued sends and objects. removeEntry keeps the watch list limited to creators that
 * still hold an object. In an automation start, idle_ ends the program when no object arrives in
 * time, and finishWhenUnused ends it once the last object is gone. withdraw, which the destructor
 * also runs, removes every object before it gives up the name.
 */
#include "core/automation/automation_server.h"

#include "core/automation/automation_errors.h"
#include "core/automation/named_uri.h"
#include "core/automation/automation_object.h"
#include "sonyzappit_adaptor.h"

#include <QCoreApplication>
#include <QDBusMetaType>

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QThread>

#include <algorithm>

namespace zappit {

namespace {

// Ids come only from ++lastId_, so id 3 gives "/Zappit/SonyZappit/3", and a released path is not
// handed out again.
QString pathOf(quint64 id) {
    return AutomationServer::objectPath + QLatin1Char('/') + QString::number(id);
}

} // namespace

// The watcher starts with no service and reports only unregistrations; CreateInstance adds
// creators one at a time.
AutomationServer::AutomationServer(AutomationContext context, bool automationStart,
                                   QDBusConnection connection, QObject* parent)
    : QObject(parent), context_(std::move(context)), automationStart_(automationStart),
      connection_(std::move(connection)), callers_(connection_),
      creators_(new QDBusServiceWatcher(QString(), connection_, QDBusServiceWatcher::WatchForUnregistration,
                                        this)) {
    // The adaptor is a child of this object and is what ExportAdaptors in start() publishes, so it
    // must exist before start().
    new SonyZappitAdaptor(this);
    // The NamedUri types are registered before any object can marshal a ListInputs or ListApps
    // reply.
    qDBusRegisterMetaType<NamedUri>();
    qDBusRegisterMetaType<NamedUris>();
    connect(creators_, &QDBusServiceWatcher::serviceUnregistered, this, &AutomationServer::creatorLeft);
    idle_.setSingleShot(true);
    idle_.setInterval(defaultIdleLimit);
    // loopLevel() above 1 means a nested event loop is running. The single-shot timer is then
    // restarted for a full interval instead of emitting finished().
    connect(&idle_, &QTimer::timeout, this, [this] {
        // A modal window (the first-run device selection) is no time to give up: wait for the user.
        if (QThread::currentThread()->loopLevel() > 1)
            idle_.start();
        else
            Q_EMIT finished();
    });
}

AutomationServer::~AutomationServer() {
    withdraw();
}

void AutomationServer::withdraw() {
    // The keys are copied first because removeEntry takes entries out of objects_ while the loop
    // runs.
    const auto ids = objects_.keys();
    for (quint64 id : ids)
        removeEntry(id);
    // serving_ is set only after a successful start(), so a failed start, or a second withdraw
    // from the destructor, leaves the bus alone.
    if (serving_) {
        connection_.unregisterService(busName_);
        connection_.unregisterObject(objectPath);
        serving_ = false;
    }
}

AutomationServer::Outcome AutomationServer::start() {
    if (!connection_.isConnected())
        return Outcome::NoBus;
    // The factory is in place before the name appears, so a client that the bus started us for never
    // finds the name without the object.
    if (!connection_.registerObject(objectPath, this, QDBusConnection::ExportAdaptors))
        return Outcome::NameTaken;
    // DontQueueService makes a taken name fail at once instead of waiting in line, and
    // DontAllowReplacement keeps another copy from taking the name later.
    const auto reply = connection_.interface()->registerService(
        busName_, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    // An invalid reply means the bus did not answer (NoBus). A valid reply other than
    // ServiceRegistered means another owner has the name (NameTaken). In both cases the factory
    // path is freed again.
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        connection_.unregisterObject(objectPath);
        return reply.isValid() ? Outcome::NameTaken : Outcome::NoBus;
    }
    serving_ = true;
    if (automationStart_)
        idle_.start();
    return Outcome::Serving;
}

bool AutomationServer::refuseCreation(const QString& creator) {
    if (!callers_.isSameUser(creator)) {
        sendErrorReply(QLatin1StringView(automation_errors::AccessDenied),
                       QCoreApplication::translate("zappit::AutomationServer",
                                                   "The caller does not run as the user of this Zappit."));
        return true;
    }
    // Objects are counted by the creator's unique name, so with kMaxObjectsPerClient at 16, a
    // seventeenth CreateInstance from the same connection gets Busy.
    const auto held = std::count_if(objects_.cbegin(), objects_.cend(),
                                    [&](const Entry& entry) { return entry.creator == creator; });
    if (held >= kMaxObjectsPerClient) {
        sendErrorReply(QLatin1StringView(automation_errors::Busy),
                       QCoreApplication::translate("zappit::AutomationServer",
                                                   "This client holds %1 objects already; release one first.")
                           .arg(kMaxObjectsPerClient));
        return true;
    }
    return false;
}

QDBusObjectPath AutomationServer::CreateInstance() {
    // An in-process call has an empty creator. It skips both checks and gets no watch, so its
    // object goes only through Release or withdraw.
    const QString creator = calledFromDBus() ? message().service() : QString();
    if (calledFromDBus() && refuseCreation(creator))
        return {};
    // The id is taken before registration; if registration fails, that number is skipped, not
    // reused.
    const quint64 id = ++lastId_;
    auto* object = new AutomationObject(
        context_, sends_, [this](AutomationObject* released) { release(released); }, creator, callers_, this);
    if (!connection_.registerObject(pathOf(id), object, QDBusConnection::ExportAdaptors)) {
        // The object is not yet in objects_, so deleting it here leaves nothing pointing at it.
        delete object;
        if (calledFromDBus())
            sendErrorReply(QDBusError::Failed,
                           QCoreApplication::translate("zappit::AutomationServer",
                                                       "Cannot publish the automation object"));
        return {};
    }
    objects_.insert(id, Entry{object, creator});
    // Once an object exists, ending the program is left to finishWhenUnused.
    idle_.stop();
    if (!creator.isEmpty() && !creators_->watchedServices().contains(creator)) {
        creators_->addWatchedService(creator);
        // A creator that left before the watch was in place would never be reported; ask once.
        if (!connection_.interface()->isServiceRegistered(creator).value())
            QMetaObject::invokeMethod(
                this, [this, creator] { creatorLeft(creator); }, Qt::QueuedConnection);
    }
    return QDBusObjectPath(pathOf(id));
}

void AutomationServer::release(AutomationObject* object) {
    // The search is by pointer; an object already removed, for instance by creatorLeft, is not
    // found and nothing happens.
    for (auto it = objects_.cbegin(); it != objects_.cend(); ++it) {
        if (it->object == object) {
            removeEntry(it.key());
            finishWhenUnused();
            return;
        }
    }
}

void AutomationServer::removeEntry(quint64 id) {
    // The entry is taken out before the any_of below, so it does not count as the creator's
    // remaining object.
    const Entry entry = objects_.take(id);
    connection_.unregisterObject(pathOf(id));
    // The object may be the one whose Release() is running right now.
    entry.object->deleteLater();
    const bool creatorHasMore = std::any_of(objects_.cbegin(), objects_.cend(), [&](const Entry& other) {
        return other.creator == entry.creator;
    });
    if (!creatorHasMore && !entry.creator.isEmpty())
        creators_->removeWatchedService(entry.creator);
}

void AutomationServer::creatorLeft(const QString& creator) {
    // Queued sends are dropped even when the creator held no object, since its calls may still be
    // waiting.
    sends_.dropClient(creator);
    QList<quint64> gone;
    for (auto it = objects_.cbegin(); it != objects_.cend(); ++it)
        if (it->creator == creator)
            gone.append(it.key());
    // A creator with nothing left here, for example one whose last object was already released,
    // does not trigger finishWhenUnused a second time.
    if (gone.isEmpty())
        return;
    for (quint64 id : gone)
        removeEntry(id);
    finishWhenUnused();
}

void AutomationServer::finishWhenUnused() {
    if (automationStart_ && objects_.isEmpty())
        // Queued, so the reply to the Release() that got us here goes out before the program ends.
        QMetaObject::invokeMethod(this, &AutomationServer::finished, Qt::QueuedConnection);
}

} // namespace zappit
