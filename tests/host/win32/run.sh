#!/usr/bin/env bash
# Cross-builds the Windows host (kevora.exe) with MinGW-w64 against the stand-in engine and runs
# its tests under Wine, headless inside Xvfb, in a Wine prefix made afresh for this run.
# The build goes to build-win32/ (or $KEVORA_WIN32_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build="${KEVORA_WIN32_BUILD_DIR:-$root/build-win32}"
jobs=$(nproc)

if [[ -z ${KEVORA_WINE_DISPLAY_READY:-} ]]; then
    cmake -S "$root/src/host/win32" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DKEVORA_HOST_TESTS=ON \
        -DKEVORA_WERROR=ON >/dev/null
    cmake --build "$build" -j "$jobs"
    # Large enough for the main window at 144 DPI (1920 x 1080 at 15, 15).
    KEVORA_WINE_DISPLAY_READY=1 exec xvfb-run -a -s "-screen 0 2048x1536x24" "$0" "$@"
fi

export WINEPREFIX="$build/wine-prefix"
export WINEARCH=win64 WINEDEBUG=-all LANG=C.UTF-8 LC_ALL=C.UTF-8
# Without these Wine offers to download Mono and Gecko, a dialog nobody answers headless.
export WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
echo "Making the Wine prefix..."
wineboot --init >/dev/null 2>&1
# A virtual desktop: each program starts in a fraction of a second instead of seconds.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 2048x1536 /f >/dev/null 2>&1
wineserver -w
# One server for all tests, ended with this run.
wineserver -p
trap 'wineserver -k || true' EXIT
# The first program starts the desktop process, which keeps the output it inherits open: start it
# here, with output of its own, or ctest would wait for that output to end.
wine reg query 'HKCU\Software\Wine\Explorer' >/dev/null 2>&1 </dev/null

# One at a time: programs of one desktop compete for activation and keyboard focus.
ctest --test-dir "$build" --output-on-failure --timeout 120
