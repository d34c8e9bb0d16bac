#include "automation/sony_zappit.h"

#include "isonyzappit_adaptor.h"

#include "automation/automation_errors.h"
#include "platform/upnp.h"

#include <QDBusError>

namespace zappit {

TSonyZappit::TSonyZappit(const AutomationContext& context, Releaser releaser, QObject* parent)
    : QObject(parent), context_(context), releaser_(std::move(releaser)) {
    new ISonyZappitAdaptor(this);
}

int TSonyZappit::SendIRCC(const QString& IrcCode) {
    if (!context_.session.hasIrccService())
        return 0;
    // Nothing may leave this slot: an exception crossing Qt's D-Bus dispatch is undefined behaviour.
    try {
        context_.session.sendIrccCode(IrcCode);
    } catch (const UpnpError& error) {
        return refuse(QLatin1StringView(automation_errors::forUpnpCode(error.code())), error.text());
    } catch (const Error& error) {
        return refuse(QLatin1StringView(automation_errors::Unexpected), error.text());
    } catch (const std::exception& error) {
        return refuse(QLatin1StringView(automation_errors::Unexpected), QString::fromLocal8Bit(error.what()));
    }
    // X_SendIRCC has no out-argument, and no value reads as zero: a completed send counts as 1.
    return 1;
}

int TSonyZappit::refuse(QLatin1StringView errorName, const QString& message) {
    if (calledFromDBus())
        sendErrorReply(errorName, message);
    return 0;
}

QString TSonyZappit::GetIRCC(const QString& CommandText) const {
    return context_.commandSlots.findCodeByName(CommandText);
}

void TSonyZappit::HideForm(int Hide) {
    if (context_.setFormHidden)
        context_.setFormHidden(Hide != 0);
}

void TSonyZappit::Release() {
    releaser_(this);
}

} // namespace zappit
