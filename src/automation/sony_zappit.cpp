#include "automation/sony_zappit.h"

#include "isonyzappit_adaptor.h"

#include "platform/error.h"

#include <QDBusError>

namespace zappit {

TSonyZappit::TSonyZappit(const AutomationContext& context, Releaser releaser, QObject* parent)
    : QObject(parent), context_(context), releaser_(std::move(releaser)) {
    new ISonyZappitAdaptor(this);
}

int TSonyZappit::SendIRCC(const QString& IrcCode) {
    if (!context_.session.hasIrccService())
        return 0;
    try {
        context_.session.sendIrccCode(IrcCode);
    } catch (const Error& error) {
        if (!calledFromDBus())
            throw;
        sendErrorReply(QDBusError::Failed, error.text());
        return 0;
    } catch (const std::exception& error) {
        if (!calledFromDBus())
            throw;
        sendErrorReply(QDBusError::Failed, QString::fromLocal8Bit(error.what()));
        return 0;
    }
    // X_SendIRCC has no out-argument, and no value reads as zero: a completed send counts as 1.
    return 1;
}

QString TSonyZappit::GetIRCC(const QString& CommandText) const {
    return context_.commandSlots.findCodeByName(CommandText);
}

void TSonyZappit::HideForm(int Hide) {
    if (context_.setFormHidden)
        context_.setFormHidden(Hide != 0);
}

int TSonyZappit::WakeDevice() {
    if (!context_.wakeDevice)
        return 0;
    if (!calledFromDBus()) {
        int result = 0;
        context_.wakeDevice([&result](const QString& failure) { result = failure.isEmpty() ? 1 : 0; });
        return result;
    }
    setDelayedReply(true);
    // The object may be released before the wake is over; the reply needs only the call.
    context_.wakeDevice([call = message(), bus = connection()](const QString& failure) {
        bus.send(failure.isEmpty() ? call.createReply(1) : call.createErrorReply(wakeFailedError, failure));
    });
    return 0;
}

void TSonyZappit::Release() {
    releaser_(this);
}

} // namespace zappit
