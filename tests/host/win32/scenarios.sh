#!/usr/bin/env bash
# Runs one scenario of the Windows host under Wine against the stand-in engine and checks the
# calls it recorded. Usage: scenarios.sh <scenario> <bundle folder>. Expects WINEPREFIX and
# DISPLAY to be set up by run.sh.
set -uo pipefail
scenario=$1
bundle=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log="$work/calls.log"
status=0
failures=0
checks=0

fail() {
    echo "FAIL [$scenario]: $*"
    failures=$((failures + 1))
}

# run_host [SETTING=value...] -- program [argument...]
run_host() {
    local settings=()
    while [[ $# -gt 0 && $1 != -- ]]; do
        settings+=("$1")
        shift
    done
    shift
    rm -f "$log"
    (cd "$bundle" && env "${settings[@]}" KEVORA_STAND_IN_LOG="$log" timeout 60 \
        wine "$@" >"$work/stdout" 2>"$work/stderr")
    status=$?
    touch "$log"
}

expect_status() {
    checks=$((checks + 1))
    [[ $status -eq $1 ]] || fail "exit code $status, expected $1"
}

# A line of the recording matching the extended regular expression as a whole.
expect_line() {
    checks=$((checks + 1))
    grep -qxE -- "$1" "$log" || fail "no line matching '$1'"
}

expect_no_line() {
    checks=$((checks + 1))
    ! grep -qxE -- "$1" "$log" || fail "unexpected line matching '$1'"
}

expect_count() {
    checks=$((checks + 1))
    local count
    count=$(grep -cxE -- "$2" "$log")
    [[ $count -eq $1 ]] || fail "$count lines match '$2', expected $1"
}

# Lines matching the patterns, in this order (others may come between).
expect_order() {
    checks=$((checks + 1))
    local after=0 pattern line
    for pattern in "$@"; do
        line=$(after=$after pattern="^($pattern)$" \
            awk 'NR > ENVIRON["after"] && $0 ~ ENVIRON["pattern"] { print NR; exit }' "$log")
        if [[ -z $line ]]; then
            fail "no line matching '$pattern' after line $after"
            return
        fi
        after=$line
    done
}

# Between two marker lines, no line matches the pattern.
expect_none_between() {
    checks=$((checks + 1))
    local found
    found=$(first="^($1)$" pattern="^($2)$" last="^($3)$" awk '
        $0 ~ ENVIRON["first"] { inside = 1; next }
        $0 ~ ENVIRON["last"] { inside = 0 }
        inside && $0 ~ ENVIRON["pattern"] { print; exit }' "$log")
    [[ -z $found ]] || fail "'$found' between '$1' and '$3'"
}

# The field `name=` of the first line starting with `event`.
field() {
    grep -m1 -E "^$1( |$)" "$log" | tr ' ' '\n' | sed -n "s/^$2=//p"
}

# The content window covers exactly the client area in the window state recorded as `event`.
expect_content_fills_client() {
    checks=$((checks + 1))
    local client content
    client=$(field "$1" client)
    content=$(field "$1" content)
    [[ -n $client && $content == "0,0,${client/x/,}" ]] ||
        fail "$1: content $content does not fill the client area $client"
}

# check_dpi <dpi> <origin> <width> <height> [system]: with "system" the engine answers with
# Windows' own DPI of the monitor (set for the whole Wine prefix), otherwise with the DPI given.
check_dpi() {
    local dpi=$1 origin=$2 width=$3 height=$4 source=${5:-test}
    if [[ $source == system ]]; then
        set_system_dpi "$dpi"
        run_host -- kevora.exe
        set_system_dpi 96
    else
        run_host KEVORA_STAND_IN_DPI="$dpi" -- kevora.exe
    fi
    expect_status 0
    expect_line "get_dpi_for_monitor monitor=1 dpi=$dpi source=$source"
    expect_line "CreateWindowExW class=KevoraHostWindow title=kevora exstyle=0x0 style=0x00cf0000 \
x=$origin y=$origin width=$width height=$height parent=0 menu=0 own_module=1 parameter=1"
    expect_line "revealed .* window=$origin,$origin,$((origin + width)),$((origin + height)) .*"
    # The view is made at exactly the client size of the scaled window.
    checks=$((checks + 1))
    local client
    client=$(field revealed client)
    [[ $client == "$(field view_controller_create width)x$(field view_controller_create height)" ]] ||
        fail "view made at $(field view_controller_create width)x$(field view_controller_create \
height), client area $client"
    expect_content_fills_client revealed
}

# The DPI Windows reports to the programs started from now on.
set_system_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
        >/dev/null 2>&1 </dev/null
}

case $scenario in
dpi_96) check_dpi 96 10 1280 720 ;;
dpi_120) check_dpi 120 12 1600 900 ;;
dpi_144) check_dpi 144 15 1920 1080 ;;
# No engine exists yet when the window is sized: the engine's query answers all the same.
dpi_of_monitor_96) check_dpi 96 10 1280 720 system ;;
dpi_of_monitor_144) check_dpi 144 15 1920 1080 system ;;

shown_after_first_frame)
    run_host -- kevora.exe
    expect_status 0
    expect_order "CreateWindowExW .* style=0x00cf0000 .*" \
        "set_next_frame_callback host_window_visible=0" "force_redraw" "frame" \
        "next_frame_callback visible_before=0" "ShowWindow command=1" \
        "revealed visible=1 show_command=1 title=kevora .* focus_in_content=1 class_icon=1"
    expect_count 1 "ShowWindow .*"
    ;;

hidden_without_frame)
    run_host KEVORA_STAND_IN_SCENARIO=noframe -- kevora.exe
    expect_status 0
    expect_line "without_frame visible=0 .*"
    expect_no_line "ShowWindow .*"
    ;;

plugins_in_order)
    run_host -- kevora.exe
    expect_status 0
    expect_order "view_controller_create .*" "engine_get_plugin_registry" \
        "plugin_registry_get_registrar name=KevoraVideoLibrariesPlugin" \
        "plugin_register entry=video_libraries registrar=KevoraVideoLibrariesPlugin" \
        "plugin_registry_get_registrar name=KevoraUrlLauncherPlugin" \
        "plugin_register entry=url_launcher registrar=KevoraUrlLauncherPlugin" \
        "plugin_registry_get_registrar name=KevoraSystemVolumePlugin" \
        "plugin_register entry=system_volume registrar=KevoraSystemVolumePlugin" \
        "plugin_registry_get_registrar name=KevoraVideoOutputPlugin" \
        "plugin_register entry=video_output registrar=KevoraVideoOutputPlugin" \
        "view_get_native_window" "set_next_frame_callback .*" "force_redraw"
    expect_count 4 "plugin_register .*"
    ;;

engine_project)
    run_host -- kevora.exe
    expect_status 0
    expect_line 'engine_create struct_size_ok=1 assets=data\\assets icu=data\\icudtl.dat app=data\\app.so args=0 .*'
    ;;

content_follows_window)
    run_host KEVORA_STAND_IN_SCENARIO=interact -- kevora.exe
    expect_status 0
    expect_content_fills_client resized
    expect_line "resized .* client=[0-9]+x[0-9]+ .*"
    checks=$((checks + 1))
    [[ $(field resized client) != "$(field revealed client)" ]] || fail "the resize changed nothing"
    # Activation and deactivation alike put the focus into the content window.
    expect_line "other_active focus_in_content=0"
    expect_line "reactivated .* focus_in_content=1 .*"
    expect_line "focus_cleared focus_in_content=0"
    expect_line "deactivate_message .* focus_in_content=1 .*"
    expect_order "step fontchange" "reload_system_fonts engine=1" "step fontchange done"
    # The window takes the rectangle suggested with a DPI change, and the content follows.
    expect_line "dpi_changed .* window=40,30,1040,730 .*"
    expect_content_fills_client dpi_changed
    ;;

engine_handles_first)
    run_host KEVORA_STAND_IN_SCENARIO=claim -- kevora.exe
    expect_status 0
    # A size change the engine handled never reaches the base handler that resizes the content.
    checks=$((checks + 1))
    [[ $(field claimed_resize content) == "0,0,$(field revealed client | tr x ,)" &&
        $(field claimed_resize client) != "$(field revealed client)" ]] ||
        fail "content resized although the engine handled WM_SIZE"
    expect_none_between "step claimed_fontchange" "reload_system_fonts.*" \
        "step claimed_fontchange done"
    expect_line "claimed_custom result=1234 unclaimed_result=0"
    expect_line "claimed_close window_alive=1"
    ;;

exit_after_close)
    run_host -- kevora.exe
    expect_status 0
    expect_order "CoInitializeEx reserved=0 apartment_threaded=1" "RegisterClassW .* ok=1" \
        "step close" "top_level_message message=0x0002 window_ok=1 claimed=0" \
        "view_controller_destroy" "PostQuitMessage code=0" "CoUninitialize" \
        "UnregisterClassW class=KevoraHostWindow ok=1"
    expect_count 1 "view_controller_destroy"
    ;;

no_engine)
    run_host KEVORA_STAND_IN_FAIL=engine -- kevora.exe
    expect_status 1
    expect_line "view_controller_create .* engine=0"
    expect_no_line "plugin_register .*"
    expect_no_line "ShowWindow .*"
    # On this path COM is left initialised; the class still goes with the window object.
    expect_no_line "CoUninitialize"
    expect_line "UnregisterClassW class=KevoraHostWindow ok=1"
    ;;

no_view)
    run_host KEVORA_STAND_IN_FAIL=view -- kevora.exe
    expect_status 1
    checks=$((checks + 1))
    # The runtime writes the line end as CR LF.
    [[ $(tr -d '\r' <"$work/stderr") == "Failed to create view controller." ]] ||
        fail "stderr was '$(cat "$work/stderr")'"
    expect_no_line "plugin_register .*"
    expect_no_line "ShowWindow .*"
    expect_count 1 "view_controller_destroy"
    ;;

no_native_window)
    run_host KEVORA_PROBE_FAIL_CREATE_WINDOW=1 -- kevora.exe
    expect_status 1
    expect_no_line "engine_create .*"
    expect_no_line "ShowWindow .*"
    ;;

arguments_a_b)
    run_host -- kevora.exe a b
    expect_status 0
    expect_line "engine_create .* args=2 .*"
    expect_order "engine_argument index=0 utf8=61" "engine_argument index=1 utf8=62"
    ;;

no_arguments)
    run_host -- kevora.exe
    expect_status 0
    expect_line "engine_create .* args=0 .*"
    expect_no_line "engine_argument .*"
    ;;

arguments_unicode)
    # The launcher passes \uD800 as a lone surrogate and asks for a minimised window.
    run_host -- launch_with_command_line.exe kevora.exe a "" "é€😀" 'x\uD800y' b
    expect_status 0
    expect_line "engine_create .* args=5 .*"
    expect_order "engine_argument index=0 utf8=61" "engine_argument index=1 utf8=" \
        "engine_argument index=2 utf8=c3a9e282acf09f9880" "engine_argument index=3 utf8=" \
        "engine_argument index=4 utf8=62"
    expect_count 1 "ShowWindow command=1"
    expect_no_line "ShowWindow command=[^1].*"
    ;;

console_without_debugger)
    run_host -- kevora.exe
    expect_status 0
    expect_order "AttachConsole parent=1 ok=0" "IsDebuggerPresent present=0" \
        "CoInitializeEx .*" "engine_create .* console_window=0"
    expect_no_line "AllocConsole.*"
    expect_no_line "resync_output_streams.*"
    ;;

console_under_debugger)
    run_host KEVORA_PROBE_DEBUGGER=1 -- kevora.exe
    expect_status 0
    expect_order "AttachConsole parent=1 ok=0" "IsDebuggerPresent present=1" "AllocConsole ok=1" \
        "resync_output_streams stdout=char stderr=char" "CoInitializeEx .*" \
        "engine_create .* console_window=1"
    ;;

console_of_parent)
    run_host KEVORA_PROBE_DEBUGGER=1 KEVORA_PROBE_ATTACH_CONSOLE=ok -- kevora.exe
    expect_status 0
    expect_line "AttachConsole parent=1 ok=1"
    expect_no_line "AllocConsole.*"
    expect_no_line "resync_output_streams.*"
    ;;

*)
    echo "unknown scenario: $scenario" >&2
    exit 2
    ;;
esac

if [[ $failures -gt 0 ]]; then
    echo "--- calls recorded in $scenario:"
    cat "$log"
    echo "--- stderr:"
    cat "$work/stderr"
fi
echo "$scenario: $((checks - failures)) of $checks checks passed"
[[ $failures -eq 0 ]]
