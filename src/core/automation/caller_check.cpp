/*
 * Decides whether a bus caller runs as this process's effective user by asking the bus for the uid
 * behind the caller's name. A missing bus interface or a failed query gives no uid, which
 * isSameUser treats as a different user.
 */
#include "core/automation/caller_check.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

#include <unistd.h>

namespace zappit {

CallerCheck::CallerCheck(QDBusConnection connection)
    : CallerCheck(
          [connection](const QString& service) -> std::optional<uint> {
              QDBusConnectionInterface* bus = connection.interface();
              if (!bus)
                  return std::nullopt;
              const QDBusReply<uint> uid = bus->serviceUid(service);
              return uid.isValid() ? std::optional<uint>(uid.value()) : std::nullopt;
          },
          uint(::geteuid())) {}

CallerCheck::CallerCheck(UidLookup lookup, uint ownUid) : lookup_(std::move(lookup)), ownUid_(ownUid) {}

bool CallerCheck::isSameUser(const QString& service) const {
    const std::optional<uint> uid = lookup_(service);
    return uid && *uid == ownUid_;
}

} // namespace zappit
