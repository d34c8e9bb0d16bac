#pragma once

#include "core/automation/automation_context.h"
#include "core/automation/call_queue.h"
#include "core/automation/caller_check.h"
#include "core/automation/named_uri.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>

#include <functional>

namespace zappit {

// One automation object as a client sees it through the interface Zappit.ISonyZappit. The slot
// names and parameter names are the interface's; its adaptor is generated from
// Zappit.ISonyZappit.xml, so this class has to keep matching that file.
class AutomationObject : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    using Releaser = std::function<void(AutomationObject*)>;

    // No IRCC code or slot name comes near this; a longer argument is refused, not passed on.
    static constexpr qsizetype kMaxArgumentBytes = 4096;

    // Sends asked over D-Bus wait their turn in `sends`, which outlives every object, as does
    // `callers`. `creator` is the unique bus name of the client that made the object (empty when
    // it was not made over D-Bus): it alone may release the object, and it was found to be of the
    // program's user when it did; any other caller is checked at each call.
    AutomationObject(const AutomationContext& context, CallQueue& sends, Releaser releaser, QString creator,
                     const CallerCheck& callers, QObject* parent = nullptr);

public Q_SLOTS:
    // 0 without an IRCC service; 1 after a completed send. A device that refuses the code makes the
    // call fail with an error name of automation_errors.h and the device's status and text, and nothing
    // is shown on screen. Over D-Bus the send waits its turn behind the other clients' and may be
    // refused unsent (Busy, Expired).
    int SendIRCC(const QString& IrcCode);
    QString GetIRCC(const QString& CommandText) const;
    void HideForm(int Hide);
    void Release();
    // Answers later: 1 once the device is connected and registered; else an error, NotPaired for a
    // device that answers but wants pairing, WakeFailed for any other end.
    int WakeDevice();
    // Power, inputs and apps (TvControl). A device's refusal fails the call with an error name of
    // automation_errors.h and its reason in words.
    QString GetPowerStatus();
    int SetPower(bool On);
    zappit::NamedUris ListInputs();
    zappit::NamedUris ListApps();
    int SetInput(const QString& Input);
    int LaunchApp(const QString& App);

private:
    // Runs a call of TvControl, turning its failures into the call's error reply; false when it failed.
    bool runReportingFailures(const std::function<void()>& work);
    // Over D-Bus: answers later with what `work` returns once the device's thread has run it, or with
    // its failure; returns the placeholder the adaptor discards. Called in process: runs it here.
    template <typename R> R onDevice(std::function<R(DeviceSession&)> work);
    static QDBusMessage failureReply(const QDBusMessage& call, std::exception_ptr error);
    static void runJob(const AutomationContext& context, AutomationContext::DeviceJob job,
                       AutomationContext::JobDone done);
    static void answerWake(const AutomationContext& context, bool forPower, const QDBusMessage& call,
                           QDBusConnection bus);
    // Wakes with `wake` and answers once it is over (later, over D-Bus).
    int wakeWith(const std::function<void(std::function<void(const WakeResult&)>)>& wake);
    // The reply to a send that failed.
    static QDBusMessage answer(const QDBusMessage& call, std::exception_ptr failure);
    static int sendNow(const AutomationContext& context, const QString& code);
    static QDBusMessage wakeReply(const QDBusMessage& call, const WakeResult& woken);
    void sendWhenDue(const QString& code);
    bool refuseLongArgument(const QString& argument) const;
    bool refuseStranger() const;

    const AutomationContext& context_;
    CallQueue& sends_;
    Releaser releaser_;
    QString creator_;
    const CallerCheck& callers_;
};

} // namespace zappit
