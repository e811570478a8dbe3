#!/bin/sh
# Runs a command on an X display of its own (Xvfb, 1920x1080, 24 bits), so that its windows keep
# the keyboard focus as the one application on a desktop does. On a display shared with other
# tests run in parallel, each test's window takes the focus when it is shown, and the keys that
# another test then sends reach no item: Qt Quick gives keys only to the active window.
set -eu
dir=$(mktemp -d)
xvfb=
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
mkfifo "$dir/display"
# Xvfb picks a free display itself and writes its number on the descriptor: no race with other
# servers starting at the same moment.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
read -r display <"$dir/display"
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
