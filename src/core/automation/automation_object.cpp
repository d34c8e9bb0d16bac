/*
 * Carries out automation calls on a device session through an AutomationContext; the same methods
 * can also be called directly in the process. A D-Bus call is first checked against callers of
 * another user and over-long arguments, then usually gets a delayed reply: its work goes to
 * runJob(), which passes it to the context's runOnDevice or runs it at once, and the reply is sent
 * from the completion callback. SendIRCC also waits its turn in the CallQueue, which limits
 * waiting calls per client and in all. Exceptions are caught and turned into the error names of
 * automation_errors.
 */
#include "core/automation/automation_object.h"

#include "isonyzappit_adaptor.h"

#include "core/automation/automation_errors.h"
#include "core/commands/keyboard_map.h"
#include "core/device/device_controller.h"
#include "core/device/tv_control.h"
#include "core/platform/upnp/upnp.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>

namespace zappit {

namespace {

// Expired leaves the switch and takes the final return, so every value of the enum gets a message
// without a default branch.
QString refusalText(CallQueue::Refusal refusal) {
    switch (refusal) {
    case CallQueue::Refusal::Busy:
        return QCoreApplication::translate(
            "zappit::AutomationObject",
            "Too many calls of this client are waiting; this one was not carried out.");
    case CallQueue::Refusal::Full:
        return QCoreApplication::translate("zappit::AutomationObject",
                                           "Too many calls are waiting; this one was not carried out.");
    case CallQueue::Refusal::Expired:
        break;
    }
    return QCoreApplication::translate(
        "zappit::AutomationObject", "The call waited longer than its caller waits for an answer; it was not "
                                    "carried out.");
}

} // namespace

AutomationObject::AutomationObject(const AutomationContext& context, CallQueue& sends, Releaser releaser,
                                   QString creator, const CallerCheck& callers, QObject* parent)
    : QObject(parent), context_(context), sends_(sends), releaser_(std::move(releaser)),
      creator_(std::move(creator)), callers_(callers) {
    // The adaptor is created with this object as its parent, which is how its methods are exported
    // on the bus.
    new ISonyZappitAdaptor(this);
}

int AutomationObject::SendIRCC(const QString& IrcCode) {
    // A direct call sends at once and may throw; a D-Bus call is queued, and the 0 returned below
    // is not what the client receives.
    if (!calledFromDBus())
        return sendNow(context_, IrcCode);
    if (!refuseStranger() && !refuseLongArgument(IrcCode))
        sendWhenDue(IrcCode);
    return 0;
}

void AutomationObject::sendWhenDue(const QString& code) {
    // Qt sends no reply when the method returns; the lambdas keep copies of the message and the
    // connection to answer later.
    setDelayedReply(true);
    const QDBusMessage call = message();
    QDBusConnection bus = connection();
    sends_.enqueueAsync(
        call.service(),
        // The object may be released before its call's turn; the context outlives every object.
        [context = &context_, call, bus, code](const std::function<void()>& finished) mutable {
            // Stays 0 when the session has no IRCC service, so the client gets 0 for a skipped
            // send and 1 for a completed one; shared because the job and its completion are
            // separate callbacks.
            auto sent = std::make_shared<int>(0);
            runJob(
                *context,
                [code, sent](DeviceSession& session) {
                    if (!session.hasIrccService())
                        return;
                    session.sendIrccCode(code);
                    *sent = 1;
                },
                [call, bus, sent, finished](std::exception_ptr error) mutable {
                    bus.send(error ? answer(call, error) : call.createReply(*sent));
                    // finished() tells the queue this call is over so the next waiting send may
                    // start; it runs after the reply, on success and on failure alike.
                    finished();
                });
        },
        [call, bus](CallQueue::Refusal refusal) mutable {
            // A call the queue never ran is answered with Expired, or with Busy for both the Busy
            // and Full refusals.
            bus.send(call.createErrorReply(QLatin1StringView(refusal == CallQueue::Refusal::Expired
                                                                 ? automation_errors::Expired
                                                                 : automation_errors::Busy),
                                           refusalText(refusal)));
        });
}

// Nothing may leave the queued send: it runs from Qt's event dispatch. A refusal is answered with the
// error name of its UPnP code's class, so that clients can tell them apart.
QDBusMessage AutomationObject::answer(const QDBusMessage& call, std::exception_ptr failure) {
    try {
        // Rethrowing recovers the stored exception's type; the order of the handlers decides which
        // name applies when an exception matches more than one.
        std::rethrow_exception(failure);
    } catch (const RefusedError&) {
        return call.createErrorReply(QLatin1StringView(automation_errors::NotPaired),
                                     QLatin1StringView(automation_errors::notPairedText));
    } catch (const UpnpError& error) {
        return call.createErrorReply(QLatin1StringView(automation_errors::forUpnpCode(error.code())),
                                     error.text());
    } catch (...) {
        return call.createErrorReply(QLatin1StringView(automation_errors::Unexpected),
                                     DeviceController::faultText(std::current_exception()));
    }
}

void AutomationObject::runJob(const AutomationContext& context, AutomationContext::DeviceJob job,
                              AutomationContext::JobDone done) {
    // With runOnDevice set, the job and its completion are handed over whole; otherwise the job
    // runs on the session here and done is called before runJob returns, with a null exception_ptr
    // on success.
    if (context.runOnDevice) {
        context.runOnDevice(std::move(job), std::move(done));
        return;
    }
    std::exception_ptr error;
    try {
        job(context.session);
    } catch (...) {
        error = std::current_exception();
    }
    done(error);
}

QDBusMessage AutomationObject::failureReply(const QDBusMessage& call, std::exception_ptr error) {
    const auto fail = [&call](const char* name, const QString& text) {
        return call.createErrorReply(QLatin1StringView(name), text);
    };
    try {
        // Unlike answer(), also names REST errors by their JSON-RPC code and reports any other
        // Error as DeviceUnreachable; RestCallError is caught first and the general Error last.
        std::rethrow_exception(error);
    } catch (const RestCallError& e) {
        return fail(automation_errors::forRestCode(e.code()), e.text());
    } catch (const RefusedError&) {
        return fail(automation_errors::NotPaired, QLatin1StringView(automation_errors::notPairedText));
    } catch (const UpnpError& e) {
        return fail(automation_errors::forUpnpCode(e.code()), e.text());
    } catch (const Error& e) {
        return fail(automation_errors::DeviceUnreachable, e.text());
    } catch (...) {
        // A fault of the program, not of the device: told as such.
        return fail(automation_errors::Unexpected, DeviceController::faultText(std::current_exception()));
    }
}

template <typename R> R AutomationObject::onDevice(std::function<R(DeviceSession&)> work) {
    if (!calledFromDBus()) {
        // A direct call runs the work at once; on failure the value-initialised R is returned,
        // such as 0 or an empty string.
        R result{};
        runReportingFailures([&] { result = work(context_.session); });
        return result;
    }
    setDelayedReply(true);
    // Shared between the job that fills it and the completion that reads it, since they run as
    // separate callbacks.
    auto result = std::make_shared<R>();
    // The object may be released before the device answers; the reply needs only the call.
    runJob(
        context_, [work = std::move(work), result](DeviceSession& session) { *result = work(session); },
        [call = message(), bus = connection(), result](std::exception_ptr error) mutable {
            bus.send(error ? failureReply(call, error) : call.createReply(QVariant::fromValue(*result)));
        });
    // The value returned from a delayed call is not sent; the real answer goes out from the
    // completion above.
    return {};
}

int AutomationObject::sendNow(const AutomationContext& context, const QString& code) {
    // With no IRCC service nothing is sent and 0 is returned, the same result the queued path
    // gives.
    if (!context.session.hasIrccService())
        return 0;
    context.session.sendIrccCode(code);
    // X_SendIRCC has no out-argument, and no value reads as zero: a completed send counts as 1.
    return 1;
}

bool AutomationObject::refuseLongArgument(const QString& argument) const {
    // UTF-8 takes at most three bytes per UTF-16 code unit, so a short string needs no encoding:
    // with a limit of 3000, any string of at most 1000 units passes at once, and a longer one is
    // encoded and measured.
    if (argument.size() <= kMaxArgumentBytes / 3 || argument.toUtf8().size() <= kMaxArgumentBytes)
        return false;
    sendErrorReply(
        QLatin1StringView(automation_errors::ArgumentTooLong),
        QCoreApplication::translate("zappit::AutomationObject", "The argument is longer than %1 bytes.")
            .arg(kMaxArgumentBytes));
    return true;
}

// The creator's user was checked when it made the object; anyone else is asked about at each call.
bool AutomationObject::refuseStranger() const {
    // A direct call is never refused; the error reply is sent here, so each caller returns at once
    // on true without answering again.
    if (!calledFromDBus() || message().service() == creator_ || callers_.isSameUser(message().service()))
        return false;
    sendErrorReply(QLatin1StringView(automation_errors::AccessDenied),
                   QCoreApplication::translate("zappit::AutomationServer",
                                               "The caller does not run as the user of this Zappit."));
    return true;
}

QString AutomationObject::GetIRCC(const QString& CommandText) const {
    // Answered at once, without a delayed reply: it only looks up the code in the command slots
    // and never reaches the device.
    if (calledFromDBus() && (refuseStranger() || refuseLongArgument(CommandText)))
        return {};
    return context_.commandSlots.findCodeByName(CommandText);
}

void AutomationObject::HideForm(int Hide) {
    if (refuseStranger())
        return;
    // Any non-zero Hide hides the window; with no callback set the call does nothing.
    if (context_.setFormHidden)
        context_.setFormHidden(Hide != 0);
}

int AutomationObject::WakeDevice() {
    if (refuseStranger())
        return 0;
    return wakeWith(context_.wakeDevice);
}

int AutomationObject::wakeWith(const std::function<void(std::function<void(const WakeResult&)>)>& wake) {
    // With no wake callback set, 0 is returned at once, to a D-Bus caller too, without a delayed
    // reply.
    if (!wake)
        return 0;
    if (!calledFromDBus()) {
        int result = 0;
        // result is read right after wake returns, so a direct call gets 1 only when wake calls
        // done before returning and reports no failure.
        wake([&result](const WakeResult& woken) { result = woken.failure.isEmpty() ? 1 : 0; });
        return result;
    }
    setDelayedReply(true);
    // The object may be released before the wake is over; the reply needs only the call.
    wake([call = message(), bus = connection()](const WakeResult& woken) {
        bus.send(wakeReply(call, woken));
    });
    return 0;
}

void AutomationObject::answerWake(const AutomationContext& context, bool forPower, const QDBusMessage& call,
                                  QDBusConnection bus) {
    // Power on prefers wakeForPower and falls back to wakeDevice when it is unset; with neither,
    // the caller gets 0.
    const auto& wake = forPower && context.wakeForPower ? context.wakeForPower : context.wakeDevice;
    if (!wake) {
        bus.send(call.createReply(0));
        return;
    }
    wake([call, bus](const WakeResult& woken) mutable { bus.send(wakeReply(call, woken)); });
}

// A device that woke but wants pairing is told apart: waking it again would not help.
QDBusMessage AutomationObject::wakeReply(const QDBusMessage& call, const WakeResult& woken) {
    // An empty failure text alone means success; only a failed wake is then sorted into NotPaired
    // or WakeFailed.
    if (woken.failure.isEmpty())
        return call.createReply(1);
    if (woken.connection == DeviceConnector::Outcome::NotPaired)
        return call.createErrorReply(QLatin1StringView(automation_errors::NotPaired),
                                     QLatin1StringView(automation_errors::notPairedText));
    return call.createErrorReply(QLatin1StringView(automation_errors::WakeFailed), woken.failure);
}

bool AutomationObject::runReportingFailures(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (...) {
        // Kept out of Qt's dispatch; told the caller as an asynchronous call's failure is.
        if (calledFromDBus()) {
            // The reply is built only for its error name and text; sendErrorReply then answers the
            // current call with them.
            const QDBusMessage reply = failureReply(message(), std::current_exception());
            sendErrorReply(reply.errorName(), reply.errorMessage());
        }
        return false;
    }
}

QString AutomationObject::GetPowerStatus() {
    if (refuseStranger())
        return {};
    // A direct call asks the device here and lets any exception reach the caller, unlike
    // ListInputs and SetInput, which catch through runReportingFailures.
    if (!calledFromDBus())
        return TvControl::word(TvControl(context_.session).powerStatus());
    return onDevice<QString>(
        [](DeviceSession& session) { return TvControl::word(TvControl(session).powerStatus()); });
}

int AutomationObject::SetPower(bool On) {
    if (refuseStranger())
        return 0;
    if (calledFromDBus()) {
        setDelayedReply(true);
        // Set by the job when switching on needs Wake-on-LAN; only then does the completion wait
        // for a wake before it answers.
        auto needsWake = std::make_shared<bool>(false);
        runJob(
            context_,
            [On, needsWake](DeviceSession& session) {
                TvControl tv(session);
                if (On)
                    *needsWake = tv.powerOn() == TvControl::PowerOn::NeedsWake;
                else
                    tv.powerOff(QString::fromLatin1(KeyboardMap::kDeleteCode));
            },
            [context = &context_, call = message(), bus = connection(), needsWake](std::exception_ptr error) {
                // Runs after every power job, failed or not, so that the window reads the power
                // state again.
                if (context->powerChanged)
                    context->powerChanged();
                if (error)
                    bus.send(failureReply(call, error));
                else if (!*needsWake)
                    bus.send(call.createReply(1));
                else
                    answerWake(*context, true, call, bus);
            });
        return 0;
    }
    TvControl tv(context_.session);
    bool needsWake = false;
    const bool done = runReportingFailures([&] {
        if (On)
            needsWake = tv.powerOn() == TvControl::PowerOn::NeedsWake;
        else
            tv.powerOff(QString::fromLatin1(KeyboardMap::kDeleteCode));
    });
    if (context_.powerChanged)
        context_.powerChanged();
    // A failure already answered by runReportingFailures returns 0; switching off, or on without a
    // wake, returns 1.
    if (!done || !needsWake)
        return done ? 1 : 0;
    // Silent: Wake-on-LAN, and the answer once the device is connected or the wake failed.
    return wakeWith(context_.wakeForPower ? context_.wakeForPower : context_.wakeDevice);
}

zappit::NamedUris AutomationObject::ListInputs() {
    NamedUris list;
    if (refuseStranger())
        return list;
    if (calledFromDBus()) {
        return onDevice<NamedUris>([](DeviceSession& session) {
            NamedUris inputs;
            for (const RestChoice& input : TvControl(session).inputs())
                inputs.append({input.name, input.uri});
            return inputs;
        });
    }
    // A failure partway through keeps the inputs appended so far, and those are returned.
    runReportingFailures([&] {
        for (const RestChoice& input : TvControl(context_.session).inputs())
            list.append({input.name, input.uri});
    });
    return list;
}

zappit::NamedUris AutomationObject::ListApps() {
    NamedUris list;
    if (refuseStranger())
        return list;
    if (calledFromDBus()) {
        return onDevice<NamedUris>([](DeviceSession& session) {
            NamedUris apps;
            for (const RestChoice& app : TvControl(session).apps())
                apps.append({app.name, app.uri});
            return apps;
        });
    }
    runReportingFailures([&] {
        for (const RestChoice& app : TvControl(context_.session).apps())
            list.append({app.name, app.uri});
    });
    return list;
}

int AutomationObject::SetInput(const QString& Input) {
    if (calledFromDBus() && (refuseStranger() || refuseLongArgument(Input)))
        return 0;
    // onDevice chooses between the direct and the delayed path itself; the 1 reaches the client
    // only when setInput throws nothing.
    return onDevice<int>([Input](DeviceSession& session) {
        TvControl(session).setInput(Input);
        return 1;
    });
}

int AutomationObject::LaunchApp(const QString& App) {
    if (calledFromDBus() && (refuseStranger() || refuseLongArgument(App)))
        return 0;
    return onDevice<int>([App](DeviceSession& session) {
        TvControl(session).launchApp(App);
        return 1;
    });
}

void AutomationObject::Release() {
    // Another client's object is not this caller's to end, whoever it runs as.
    if (calledFromDBus() && message().service() != creator_) {
        sendErrorReply(
            QLatin1StringView(automation_errors::AccessDenied),
            QCoreApplication::translate("zappit::AutomationObject",
                                        "Only the client that created this object may release it."));
        return;
    }
    // releaser_ decides what happens to the object; a direct call reaches it without any check.
    releaser_(this);
}

} // namespace zappit
