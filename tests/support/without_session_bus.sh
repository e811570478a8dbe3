#!/bin/sh
# Runs a command where no session bus can be found or started, as on a machine without a
# desktop session: the Secret Service is out of reach.
set -eu
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" "$@"
