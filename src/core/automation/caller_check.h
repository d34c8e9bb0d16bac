#pragma once

#include <QDBusConnection>
#include <QString>

#include <functional>
#include <optional>

namespace zappit {

// Whether a D-Bus caller runs as this program's Unix user. A session bus is the user's own, but a
// bus can be configured to let others in; the program asks the bus for the caller's user itself
// rather than trusting that it cannot happen.
class CallerCheck {
public:
    // The Unix user of a caller's connection by its unique name; nothing when the bus cannot tell.
    using UidLookup = std::function<std::optional<uint>(const QString& service)>;

    // Asks the bus of `connection`, and compares with the program's effective user.
    explicit CallerCheck(QDBusConnection connection);
    CallerCheck(UidLookup lookup, uint ownUid);

    // False for another user's caller, and for one whose user the bus could not tell.
    bool isSameUser(const QString& service) const;

private:
    UidLookup lookup_;
    uint ownUid_;
};

} // namespace zappit
