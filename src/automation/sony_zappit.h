#pragma once

#include "automation/automation_context.h"

#include <QDBusContext>
#include <QObject>

#include <functional>

namespace zappit {

// One automation object as a client sees it through the interface Zappit.ISonyZappit. The slot
// names and parameter names are the interface's; its adaptor is generated from
// Zappit.ISonyZappit.xml, so this class has to keep matching that file.
class TSonyZappit : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    using Releaser = std::function<void(TSonyZappit*)>;
    static inline const QString wakeFailedError = QStringLiteral("Zappit.SonyZappit.Error.WakeFailed");

    TSonyZappit(const AutomationContext& context, Releaser releaser, QObject* parent = nullptr);

public Q_SLOTS:
    // 0 without an IRCC service; 1 after a completed send. A device that refuses the code makes the
    // call fail with the device's text, and nothing is shown on screen.
    int SendIRCC(const QString& IrcCode);
    QString GetIRCC(const QString& CommandText) const;
    void HideForm(int Hide);
    void Release();
    // Answers later, once the device is connected or the wake failed.
    int WakeDevice();

private:
    const AutomationContext& context_;
    Releaser releaser_;
};

} // namespace zappit
