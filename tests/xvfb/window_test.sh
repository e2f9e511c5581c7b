#!/usr/bin/env bash
# The desktop program in a real X window, on a private Xvfb server: the windows appear with
# their caption and size, keys and clicks reach the game, and the program ends cleanly.
#
#   window_test.sh PROGRAM CASE[-wm]
#
# CASE: title | game | close | focus | signals | msgbox | windowclose | xserver | launches |
# noaudio | nogl (no OpenGL library mapped while drawing in software) | resize (a window resized
# from outside shows its screen scaled, centred, black around) | fullscreen (F11 and Alt+Enter;
# run it as fullscreen-wm). With -wm, a window manager (openbox) runs on the server. The pixel
# cases read the windows with the window_pixel tool named by $WINDOW_PIXEL. Every case but xserver
# also checks that the program wrote nothing on standard error.
#
# Exits 77 (skipped) when Xvfb, xdotool or another tool the case needs is missing.
set -u
program=$(realpath "$1")
case_name=${2%-wm}
window_manager=
[ "$2" != "$case_name" ] && window_manager=openbox

source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.sh"
need_tools Xvfb xdotool xwininfo xwd $window_manager
init_work
# The launches case lets the server reset when its last client leaves, as a server started for
# one session does.
if [ "$case_name" = launches ]; then start_xvfb; else start_xvfb -noreset; fi
if [ -n "$window_manager" ]; then start_window_manager; fi

# Nothing but the game's own words on standard error.
quiet() {
    [ -s "$work/out.txt" ] && fail "the program wrote on standard error"
    return 0
}

# The window is shown on the screen.
viewable() {
    wait_for 30 is_viewable "$1"
}
is_viewable() {
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable
}
# A picture of a window's content, as a checksum.
shot() {
    xwd -silent -id "$1" | md5sum
}
# The play field runs: its picture changes (the mines drift at every tick), waiting for a
# change for up to ten seconds, as a loaded machine may run the game slowly.
expect_running() {
    local a
    a=$(shot "$field")
    wait_for 10 picture_differs "$a" || fail "$1: the play field stands still"
}
picture_differs() {
    [ "$(shot "$field")" != "$1" ]
}
# The play field is paused: two pictures a second apart are alike. The pause may take a moment
# to reach the game (the key or the focus change is still on its way): tries for up to ten
# seconds, and a game that keeps running never passes.
expect_paused() {
    local a b deadline=$((SECONDS + 10))
    b=$(shot "$field")
    while [ "$SECONDS" -lt "$deadline" ]; do
        a=$b
        sleep 1
        b=$(shot "$field")
        [ "$a" = "$b" ] && return 0
    done
    fail "$1: the play field still moves"
}

# Points of the title screen where it is flat at scale 1 (a point and its eight neighbours
# alike), as "x y colour" lines: there a larger scale must show the same colour (text, drawn
# afresh at each size, and edges are left out).
flat_points() {
    local id=$1 args=() x y dx dy
    for y in $(seq 10 20 420); do
        for x in $(seq 10 20 390); do
            for dy in -1 0 1; do for dx in -1 0 1; do args+=($((x + dx)) $((y + dy))); done; done
        done
    done
    "$WINDOW_PIXEL" "$id" "${args[@]}" | awk -v n=0 '
        { c[n % 9] = $1; n++ }
        n % 9 == 0 { i = n / 9 - 1; same = 1; for (k = 1; k < 9; k++) same = same && c[k] == c[0]
                     if (same) print 10 + (i % 20) * 20, 10 + int(i / 20) * 20, c[0] }'
}
# Of the flat points, the share (percent) whose game pixel, drawn at `scale` from window pixel
# (x0, y0), shows their colour in both its corners.
scaled_match() {
    local id=$1 scale=$2 x0=$3 y0=$4 args=()
    while read -r x y c; do
        args+=($((x0 + x * scale)) $((y0 + y * scale)))
        args+=($((x0 + x * scale + scale - 1)) $((y0 + y * scale + scale - 1)))
    done <"$work/flat.txt"
    "$WINDOW_PIXEL" "$id" "${args[@]}" | paste - - |
        paste - "$work/flat.txt" | awk '{n++; if ($1 == $5 && $2 == $5) ok++} END {print int(100 * ok / n)}'
}
# Black at the window's corners.
black_corners() {
    local id=$1 w=$2 h=$3
    [ "$("$WINDOW_PIXEL" "$id" 0 0 $((w - 1)) 0 0 $((h - 1)) $((w - 1)) $((h - 1)) | sort -u)" = 000000 ]
}
wait_geometry() {
    wait_for 30 has_geometry "$1" "$2"
}
has_geometry() {
    xwininfo -id "$1" 2>/dev/null | grep -q "geometry $2+"
}
# Waits until the window shows its screen at `scale` from (x0, y0) in at least `percent` of the
# flat points (a window just resized or made fullscreen is drawn a moment later); prints the
# share seen last.
wait_scaled_match() {
    local id=$1 scale=$2 x0=$3 y0=$4 percent=$5 match deadline=$((SECONDS + 10))
    while :; do
        match=$(scaled_match "$id" "$scale" "$x0" "$y0")
        [ "$match" -ge "$percent" ] || [ "$SECONDS" -ge "$deadline" ] && break
        sleep 0.2
    done
    echo "$match"
}
# The title screen is drawn, its flat points (in flat.txt) showing several colours: a window not
# drawn yet is all one colour.
title_drawn() {
    flat_points "$title" >"$work/flat.txt"
    [ "$(awk '{print $3}' "$work/flat.txt" | sort -u | wc -l)" -ge 3 ]
}
need_pixel_tool() {
    # The window_pixel tool, built with the tests.
    if [ ! -x "${WINDOW_PIXEL:-}" ]; then
        echo "skipped: no window_pixel tool"
        exit 77
    fi
}

case "$case_name" in
title)
    settings
    start_app
    to_title
    # Keys on the title screen are nobody's; the exit button ends the program.
    xdotool key --window "$title" space Left Escape
    sleep 0.3
    kill -0 "$app_pid" 2>/dev/null || fail "the program died on keys"
    click "$title" 380 288  # the "x" button at (5520, 4200) twips
    wait_exit
    quiet
    ;;
game | noaudio)
    settings
    # Without a sound device (ALSA finds none by that name) the game plays silently.
    audio=dummy
    [ "$case_name" = noaudio ] && audio=alsa && export AUDIODEV=drownlight-no-such-device
    start_app
    to_field
    expect_pointer_parked
    play_keys
    sleep 0.5
    kill -0 "$app_pid" 2>/dev/null || fail "the program died during play"
    xdotool key Escape
    to_title
    click "$title" 380 288
    wait_exit
    quiet
    [ -s "$work/data/drownlight/last.replay" ] || fail "the last game was not kept in the data folder"
    ;;
close)
    settings
    start_app
    to_title
    # The desktop asks the program to end (as a window manager's close or a logout does).
    kill -TERM "$app_pid"
    wait_exit
    quiet
    ;;
focus)
    # Turning away pauses a running game, as the Pause key does; coming back leaves it paused,
    # and P (or Pause) resumes it.
    settings
    start_app
    to_field
    xdotool windowactivate --sync "$field" 2>/dev/null || xdotool windowfocus --sync "$field"
    expect_running "at the start"
    xdotool key p
    expect_paused "after P"
    xdotool key p
    expect_running "after a second P"
    if [ -n "$window_manager" ]; then
        xdotool windowminimize --sync "$field"
        sleep 4
        xdotool windowactivate --sync "$field"
        viewable "$field" || fail "the play field did not come back"
        expect_paused "back from the minimised window"
        xdotool key Pause
        expect_running "after Pause"
    fi
    # Another program's window takes the focus.
    xmessage -geometry +600+600 "another program" &
    other=$!
    other_id=
    deadline=$((SECONDS + 30))
    while [ -z "$other_id" ] && [ "$SECONDS" -lt "$deadline" ]; do
        other_id=$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -n1)
        [ -n "$other_id" ] || sleep 0.1
    done
    [ -n "$other_id" ] || fail "no other window"
    xdotool windowactivate --sync "$other_id" 2>/dev/null || xdotool windowfocus --sync "$other_id"
    expect_paused "with another window in front"
    kill "$other"
    kill -TERM "$app_pid"
    wait_exit
    quiet
    ;;
signals)
    # Each stop signal on each screen ends the program as a close request, within a second.
    for signal in TERM INT HUP; do
        for screen in title options field; do
            settings
            start_app
            "to_$screen"
            sleep 0.3
            kill "-$signal" "$app_pid"
            # A second by the program's own grace; the rest is for a loaded machine.
            wait_exit 30 || fail "SIG$signal on the $screen screen"
            quiet
        done
    done
    # In the middle of one of the game's sequences (the alert after Start, three seconds long)
    # the program has a second to end by itself, and is ended after that.
    settings
    start_app
    to_options
    click "$options" 68 352
    sleep 0.5
    kill -TERM "$app_pid"
    wait_exit 30
    quiet
    ;;
msgbox)
    # The first launch in an empty folder tells the player in a message box; a stop signal
    # meanwhile ends the program at once, and the box with it.
    rm -f "$work/CFG.INI"
    start_app
    box_pid=
    deadline=$((SECONDS + 30))
    while [ "$SECONDS" -lt "$deadline" ]; do
        box_pid=$(ps -o pid= --ppid "$app_pid" | tr -d ' ')
        # The box's window has the caption but not the class of the program's own windows.
        box_id=$(xwininfo -root -children | awk '/"Drownlight": \(\)/ {print $1}' | head -n1)
        [ -n "$box_pid" ] && [ -n "$box_id" ] &&
            xwininfo -id "$box_id" | grep -q IsViewable && break
        box_pid=
        sleep 0.1
    done
    [ -n "$box_pid" ] || fail "no message box"
    kill -TERM "$app_pid"
    wait_exit 30
    kill -0 "$box_pid" 2>/dev/null && fail "the message box's process stays"
    quiet
    ;;
windowclose)
    # Another program destroys the window: a close request.
    settings
    start_app
    to_title
    xdotool windowclose "$title"
    wait_exit
    quiet
    ;;
xserver)
    # The X server goes away in the middle of a game.
    settings
    start_app
    to_field
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
    wait_exit 50 1
    [ "$(cat "$work/out.txt")" = "drownlight: lost the connection to the display" ] ||
        fail "not the program's own line"
    ;;
launches)
    # Started again and again as the one client of a server that resets between them, the
    # program reaches its title screen every time.
    settings
    for launch in $(seq 30); do
        start_app
        title=$(wait_window 401x428) || fail "launch $launch: no title window"
        kill -TERM "$app_pid"
        wait_exit
        quiet
    done
    ;;
nogl)
    settings
    start_app
    to_title
    # Drawn by the processor: nothing of OpenGL (Mesa, LLVM) is loaded to find that out.
    sleep 0.5
    if grep -E 'lib(GL|GLX|EGL|LLVM|gallium|glapi)|dri' "/proc/$app_pid/maps" >"$work/gl.txt"; then
        fail "OpenGL libraries mapped: $(awk '{print $6}' "$work/gl.txt" | sort -u | tr '\n' ' ')"
    fi
    click "$title" 380 288
    wait_exit
    quiet
    ;;
resize)
    need_pixel_tool
    settings
    start_app
    to_title
    wait_for 10 title_drawn || fail "the title screen was not drawn"
    [ "$(wc -l <"$work/flat.txt")" -ge 30 ] ||
        fail "too few flat points on the title screen: $(wc -l <"$work/flat.txt")"
    # 1000 x 950: the 401 x 428 screen fits twice its size, at (99, 47).
    xdotool windowmove "$title" 0 0
    xdotool windowsize "$title" 1000 950
    wait_geometry "$title" 1000x950 || fail "the window was not resized"
    match=$(wait_scaled_match "$title" 2 99 47 95)
    [ "$match" -ge 95 ] || fail "the resized window shows the screen at scale 2 in $match% only"
    black_corners "$title" 1000 950 || fail "no black around the screen"
    kill -0 "$app_pid" 2>/dev/null || fail "the program died"
    kill -TERM "$app_pid"
    wait_exit
    quiet
    ;;
fullscreen)
    need_pixel_tool
    settings
    start_app
    to_title
    wait_for 10 title_drawn || fail "the title screen was not drawn"
    timeout 5 xdotool windowfocus --sync "$title" 2>/dev/null
    xdotool key F11
    # The desktop is 1280 x 960: the screen fits twice its size, at (239, 52).
    wait_geometry "$title" 1280x960 || fail "F11 did not make the window fullscreen"
    match=$(wait_scaled_match "$title" 2 239 52 95)
    [ "$match" -ge 95 ] || fail "fullscreen shows the screen at scale 2, centred, in $match% only"
    black_corners "$title" 1280 960 || fail "no black around the fullscreen screen"
    xdotool key alt+Return
    wait_geometry "$title" 401x428 || fail "Alt+Enter did not bring the window back"
    match=$(wait_scaled_match "$title" 1 0 0 100)
    [ "$match" -eq 100 ] || fail "the window back is drawn otherwise ($match% alike)"
    kill -TERM "$app_pid"
    wait_exit
    quiet
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "passed: $2"
