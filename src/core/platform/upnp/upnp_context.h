#pragma once

// GLib and GUPnP first: Qt's headers must not see their identifiers as keywords.
#include <libgupnp/gupnp.h>

#include <QByteArray>

namespace zappit {

// A GUPnP context on the interface and IPv4 address given, whose HTTP server really listens. Must
// run on the thread whose main context the GUPnP objects belong to. Returns a new reference, or
// nullptr with error set (to be freed by the caller) when every try failed.
GUPnPContext* openUpnpContext(const QByteArray& interfaceName, GInetAddress* address, GError** error);

// Tries at making a context whose HTTP port is free.
inline constexpr int kUpnpContextAttempts = 5;

} // namespace zappit
