/*
 * Serves the automation interface's calls, both over the session bus and as direct in-process
 * calls. calledFromDBus() decides which: a direct call gets its result as the return value, and a
 * bus call is answered through its message. IRCC sends from the bus go on the shared CallQueue
 * under the caller's bus name and are answered later by answer(). Wakes are answered from the
 * wake's own callback. Device calls that can throw run through runReportingFailures, which turns
 * each exception class into an error name. The context is held by reference, so it must outlive
 * this object.
 */
#include "automation/sony_zappit.h"

#include "isonyzappit_adaptor.h"

#include "automation/automation_errors.h"
#include "commands/keyboard_map.h"
#include "device/tv_control.h"
#include "platform/upnp.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>

namespace zappit {

namespace {

// Busy gets the text about too many waiting calls; every other refusal gets the timeout text.
QString refusalText(CallQueue::Refusal refusal) {
    return refusal == CallQueue::Refusal::Busy
               ? QStringLiteral("Too many calls of this client are waiting; this one was not carried out.")
               : QStringLiteral("The call waited longer than its caller waits for an answer; it was not "
                                "carried out.");
}

} // namespace

TSonyZappit::TSonyZappit(const AutomationContext& context, CallQueue& sends, Releaser releaser,
                         QObject* parent)
    : QObject(parent), context_(context), sends_(sends), releaser_(std::move(releaser)) {
    // The adaptor is a child of this object and relays each bus call of the interface to the slot
    // of the same name.
    new ISonyZappitAdaptor(this);
}

// A direct call sends at once and returns sendNow's 0 or 1. On the bus the 0 is never the answer,
// because either the delayed reply or the error reply already sent answers the call.
int TSonyZappit::SendIRCC(const QString& IrcCode) {
    if (!calledFromDBus())
        return sendNow(context_, IrcCode);
    if (!refuseLongArgument(IrcCode))
        sendWhenDue(IrcCode);
    return 0;
}

// The reply must be marked delayed and the message and connection copied before the slot returns,
// since the queued work runs after the QDBusContext no longer refers to this call.
void TSonyZappit::sendWhenDue(const QString& code) {
    setDelayedReply(true);
    const QDBusMessage call = message();
    QDBusConnection bus = connection();
    // Keyed by call.service(), the caller's bus name, so the queue counts waiting calls per
    // client. The first callback runs when the call is due; the second runs when the call is
    // refused as Busy or Expired.
    sends_.enqueue(
        call.service(),
        // The object may be released before its call's turn; the session outlives every object.
        [context = &context_, call, bus, code]() mutable { bus.send(answer(*context, call, code)); },
        [call, bus](CallQueue::Refusal refusal) mutable {
            bus.send(call.createErrorReply(QLatin1StringView(refusal == CallQueue::Refusal::Busy
                                                                 ? automation_errors::Busy
                                                                 : automation_errors::Expired),
                                           refusalText(refusal)));
        });
}

// Nothing may leave the queued send: it runs from Qt's event dispatch. A refusal is answered with the
// error name of its UPnP code's class, so that clients can tell them apart.
QDBusMessage TSonyZappit::answer(const AutomationContext& context, const QDBusMessage& call,
                                 const QString& code) {
    // The first matching catch wins, so a RefusedError is always answered as NotPaired even if it
    // also derives from UpnpError or Error.
    try {
        return call.createReply(sendNow(context, code));
    } catch (const RefusedError&) {
        return call.createErrorReply(QLatin1StringView(automation_errors::NotPaired),
                                     QLatin1StringView(automation_errors::notPairedText));
    } catch (const UpnpError& error) {
        return call.createErrorReply(QLatin1StringView(automation_errors::forUpnpCode(error.code())),
                                     error.text());
    } catch (const Error& error) {
        return call.createErrorReply(QLatin1StringView(automation_errors::Unexpected), error.text());
    } catch (const std::exception& error) {
        return call.createErrorReply(QLatin1StringView(automation_errors::Unexpected),
                                     QString::fromLocal8Bit(error.what()));
    }
}

// Without an IRCC service the device is not contacted. Any exception from the send passes to the
// caller.
int TSonyZappit::sendNow(const AutomationContext& context, const QString& code) {
    if (!context.session.hasIrccService())
        return 0;
    context.session.sendIrccCode(code);
    // X_SendIRCC has no out-argument, and no value reads as zero: a completed send counts as 1.
    return 1;
}

bool TSonyZappit::refuseLongArgument(const QString& argument) const {
    // UTF-8 needs at most 3 bytes per UTF-16 unit, so a short string is accepted without encoding
    // it. With a limit of 300, a 100-unit string passes at once, while a 150-unit one is encoded
    // and passes only if it comes to 300 bytes or fewer.
    if (argument.size() <= kMaxArgumentBytes / 3 || argument.toUtf8().size() <= kMaxArgumentBytes)
        return false;
    // This answers the bus call now; returning true tells the caller to skip the work and not
    // answer again.
    sendErrorReply(QLatin1StringView(automation_errors::ArgumentTooLong),
                   QStringLiteral("The argument is longer than %1 bytes.").arg(kMaxArgumentBytes));
    return true;
}

// A bus caller with an oversized name gets the error reply; the empty string returned is not sent.
QString TSonyZappit::GetIRCC(const QString& CommandText) const {
    if (calledFromDBus() && refuseLongArgument(CommandText))
        return {};
    return context_.commandSlots.findCodeByName(CommandText);
}

// A null callback leaves the call without effect; any nonzero Hide hides.
void TSonyZappit::HideForm(int Hide) {
    if (context_.setFormHidden)
        context_.setFormHidden(Hide != 0);
}

int TSonyZappit::WakeDevice() {
    return wakeWith(context_.wakeDevice);
}

// An empty wake function gives 0. For a direct call, the result is whatever the callback set
// before wake returned: 1 for an empty failure text, else 0.
int TSonyZappit::wakeWith(const std::function<void(std::function<void(const QString&)>)>& wake) {
    if (!wake)
        return 0;
    if (!calledFromDBus()) {
        int result = 0;
        wake([&result](const QString& failure) { result = failure.isEmpty() ? 1 : 0; });
        return result;
    }
    // The callback holds copies of the message and connection, so it can answer after the slot has
    // returned.
    setDelayedReply(true);
    // The object may be released before the wake is over; the reply needs only the call.
    wake([call = message(), bus = connection()](const QString& failure) {
        bus.send(failure.isEmpty()
                     ? call.createReply(1)
                     : call.createErrorReply(QLatin1StringView(automation_errors::WakeFailed), failure));
    });
    return 0;
}

// A direct caller learns only false. Exceptions outside these four classes, including plain
// std::exception, are not caught here.
bool TSonyZappit::runReportingFailures(const std::function<void()>& work) {
    const auto fail = [this](const char* name, const QString& text) {
        if (calledFromDBus())
            sendErrorReply(QLatin1StringView(name), text);
        return false;
    };
    try {
        work();
        return true;
    } catch (const RestCallError& error) {
        return fail(automation_errors::forRestCode(error.code()), error.text());
    } catch (const RefusedError&) {
        return fail(automation_errors::NotPaired, QLatin1StringView(automation_errors::notPairedText));
    } catch (const UpnpError& error) {
        return fail(automation_errors::forUpnpCode(error.code()), error.text());
    } catch (const Error& error) {
        return fail(automation_errors::DeviceUnreachable, error.text());
    }
}

// Not wrapped in runReportingFailures, so a failure here reaches the caller as a thrown exception.
QString TSonyZappit::GetPowerStatus() {
    return TvControl::word(TvControl(context_.session).powerStatus());
}

// powerChanged is notified after every attempt, whether it worked or not. Example: On is true and
// powerOn reports NeedsWake, so done and needsWake are both true and the call goes on to a wake,
// preferring wakeForPower over wakeDevice.
int TSonyZappit::SetPower(bool On) {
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
    if (!done || !needsWake)
        return done ? 1 : 0;
    // Silent: Wake-on-LAN, and the answer once the device is connected or the wake failed.
    return wakeWith(context_.wakeForPower ? context_.wakeForPower : context_.wakeDevice);
}

// inputs() is evaluated whole before the loop appends, so a failure leaves the list empty.
zappit::NamedUris TSonyZappit::ListInputs() {
    NamedUris list;
    runReportingFailures([&] {
        for (const RestChoice& input : TvControl(context_.session).inputs())
            list.append({input.name, input.uri});
    });
    return list;
}

// As with ListInputs, a failed apps() call returns an empty list.
zappit::NamedUris TSonyZappit::ListApps() {
    NamedUris list;
    runReportingFailures([&] {
        for (const RestChoice& app : TvControl(context_.session).apps())
            list.append({app.name, app.uri});
    });
    return list;
}

// An oversized argument on the bus gives 0 and the ArgumentTooLong error reply.
int TSonyZappit::SetInput(const QString& Input) {
    if (calledFromDBus() && refuseLongArgument(Input))
        return 0;
    return runReportingFailures([&] { TvControl(context_.session).setInput(Input); }) ? 1 : 0;
}

int TSonyZappit::LaunchApp(const QString& App) {
    if (calledFromDBus() && refuseLongArgument(App))
        return 0;
    return runReportingFailures([&] { TvControl(context_.session).launchApp(App); }) ? 1 : 0;
}

// Hands this object to the releaser given at construction; nothing else is done here.
void TSonyZappit::Release() {
    releaser_(this);
}

} // namespace zappit
