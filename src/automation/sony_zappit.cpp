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

void TSonyZappit::Release() {
    releaser_(this);
}

} // namespace zappit
