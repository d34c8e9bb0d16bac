#!/usr/bin/env bash
# Runs a Qt test with Qt's accessibility bridge switched on, so that it raises the events a screen
# reader would be told: the offscreen platform has no bridge, so the test gets an X server of its own
# (listening only on this network namespace's abstract socket, never resetting) and the session's
# accessibility bus (at-spi2-core), as a desktop with a screen reader has. Run inside dbus-run-session.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: with_accessibility_bridge.sh COMMAND [ARGS...]" >&2; exit 2; }
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "no session bus: run inside dbus-run-session" >&2; exit 1; }

dir=$(mktemp -d)
server=
cleanup() {
  [ -z "$server" ] || { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true; }
  rm -rf "$dir"
}
trap cleanup EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -nolisten tcp -nolisten unix -noreset -screen 0 1280x1024x24 3>"$dir/display" &
server=$!
number=
read -r -t 15 number <"$dir/display" || true
[ -n "$number" ] || { echo "Xvfb did not start" >&2; exit 1; }

# The bus's socket goes into the folder the AT-SPI end-to-end test uses for this session (never the
# runtime folder every session of the machine shares), so either finds the bus the other started; it
# stays for as long as the bus may run.
folder=/tmp/zappit-a11y-$(printf %s "$DBUS_SESSION_BUS_ADDRESS" | sha1sum | cut -c1-16)
mkdir -p -m 700 "$folder"
dbus-update-activation-environment "XDG_RUNTIME_DIR=$folder"
dbus-send --session --print-reply=literal --reply-timeout=10000 --dest=org.a11y.Bus /org/a11y/bus \
  org.a11y.Bus.GetAddress >/dev/null || { echo "no accessibility bus (package at-spi2-core)" >&2; exit 1; }
# An empty one is no folder, as when it was not set.
dbus-update-activation-environment "XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-}"

status=0
DISPLAY=":$number" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" || status=$?
exit "$status"
