#pragma once

#include "core/automation/automation_context.h"
#include "core/automation/call_queue.h"
#include "core/automation/caller_check.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <chrono>

class QDBusServiceWatcher;

namespace zappit {

class AutomationObject;

// The class factory on the session bus: owns the name Zappit.SonyZappit, serves CreateInstance on
// /Zappit/SonyZappit and keeps the automation objects it made, each on /Zappit/SonyZappit/N, until
// they are released or their creator leaves the bus.
//
// One copy serves every creation: clients find objects through the well-known name, so a copy that
// handed the name on after one creation could no longer be reached by its own client.
class AutomationServer : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    static inline const QString serviceName = QStringLiteral("Zappit.SonyZappit");
    static inline const QString objectPath = QStringLiteral("/Zappit/SonyZappit");
    // How long a copy started for automation waits for its first object before it gives up.
    static constexpr std::chrono::milliseconds defaultIdleLimit = std::chrono::seconds(60);
    // Objects one client connection may hold at once.
    static constexpr int kMaxObjectsPerClient = 16;

    enum class Outcome {
        Serving,
        // Another copy owns the name and serves the clients.
        NameTaken,
        // No session bus to serve on.
        NoBus,
    };

    // automationStart: the copy was started for clients, so it ends (finished()) once it has no
    // object left.
    AutomationServer(AutomationContext context, bool automationStart,
                     QDBusConnection connection = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~AutomationServer() override;
    AutomationServer(const AutomationServer&) = delete;
    AutomationServer& operator=(const AutomationServer&) = delete;

    // The name to own; serviceName unless a named remote set its own before start().
    void setBusName(const QString& name) { busName_ = name; }
    const QString& busName() const { return busName_; }
    // Puts the factory on the bus and asks for the name.
    Outcome start();
    int liveObjects() const { return int(objects_.size()); }
    void setIdleLimit(std::chrono::milliseconds limit) { idle_.setInterval(limit); }
    // The program is ending without its window's question (a quit signal): every object goes, and
    // the name with them, so clients see the remote leave at once.
    void withdraw();
    // The queue of the sends clients asked for.
    CallQueue& sends() { return sends_; }
    // How callers' users are told; the bus is asked unless a test says otherwise.
    void setCallerCheck(CallerCheck check) { callers_ = std::move(check); }

public Q_SLOTS:
    // The path of a new automation object owned by the calling connection. Refused (AccessDenied)
    // to a caller of another user, and (Busy) to one that holds kMaxObjectsPerClient already.
    QDBusObjectPath CreateInstance();

Q_SIGNALS:
    // Automation start only: the last object was released, or none was made in time.
    void finished();

private:
    struct Entry {
        AutomationObject* object;
        QString creator;
    };

    void release(AutomationObject* object);
    void removeEntry(quint64 id);
    void creatorLeft(const QString& creator);
    void finishWhenUnused();
    bool refuseCreation(const QString& creator);

    AutomationContext context_;
    CallQueue sends_;
    bool automationStart_;
    QDBusConnection connection_;
    CallerCheck callers_;
    QString busName_ = serviceName;
    QDBusServiceWatcher* creators_;
    QHash<quint64, Entry> objects_;
    quint64 lastId_ = 0;
    bool serving_ = false;
    QTimer idle_;
};

} // namespace zappit
