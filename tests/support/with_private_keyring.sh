#!/bin/sh
# Runs a command inside a private session bus with an unlocked login keyring of its own, in a
# throw-away home folder, so that tests never touch the user's real keyring.
set -eu
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home"
export XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
export XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Without --unlock the keyring would ask for its password through a prompter that needs a display.
# The daemon does not always leave with the bus, so it is stopped by the process id the bus gives.
dbus-run-session -- sh -c '
    printf pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    status=0
    "$@" || status=$?
    pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
          org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets \
          2>/dev/null | awk "/uint32/ { print \$2 }")
    [ -z "$pid" ] || kill "$pid"
    exit "$status"
' sh "$@"
