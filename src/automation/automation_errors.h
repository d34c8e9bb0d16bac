#pragma once

#include <QString>

namespace zappit::AutomationErrors {

// D-Bus error names of calls the remote refused without reaching the device; zappitctl turns each
// into its exit status, other clients can tell them apart by name.
inline const QString prefix = QStringLiteral("Zappit.SonyZappit.Error.");
inline const QString argumentTooLong = prefix + QStringLiteral("ArgumentTooLong");
inline const QString expired = prefix + QStringLiteral("Expired");
inline const QString busy = prefix + QStringLiteral("Busy");
// The device refused the command: this program is not paired with it (or no longer).
inline const QString notPaired = prefix + QStringLiteral("NotPaired");
inline const QString notPairedText = QStringLiteral(
    "The device refused the command. Pair with it in Zappit once: start zappit and enter the PIN the "
    "device shows, or set its pre-shared key.");

} // namespace zappit::AutomationErrors
