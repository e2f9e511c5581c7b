#!/usr/bin/env bash
# The desktop program in a real X window, on a private Xvfb server: the windows appear with
# their caption and size, keys and clicks reach the game, and the program ends cleanly.
#
#   window_test.sh PROGRAM CASE[-wm]
#
# CASE: title | game | close | focus | away (a screen shown while another program has the
# focus) | keypad | signals | msgbox | msgbox-closed | windowclose | xserver | launches | noaudio |
# scale (a scale too large falls back) | settings-portable | settings-installed (where CFG.INI
# lives) | nogl (no OpenGL library mapped while drawing in software) | resize (a window resized
# from outside shows its screen scaled, centred, black around) | fullscreen (F11, Alt+Enter and
# --fullscreen). With -wm, a window manager (openbox) runs on the server. The pixel cases read
# the windows with the window_pixel tool named by $WINDOW_PIXEL. Every case but xserver and
# scale also checks that the program wrote nothing on standard error.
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

# Another program's window appears (its process in `other`, its window in `other_id`) and, but
# with `later`, takes the focus.
another_program() {
    xmessage -geometry +600+600 "another program" &
    other=$!
    other_id=
    wait_for 30 other_shown || fail "no other window"
    [ "${1:-}" = later ] || focus_on "$other_id"
}
other_shown() {
    other_id=$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -n1)
    [ -n "$other_id" ]
}
focus_on() {
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
}
has_focus() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}
# The sub's heading after the last tick, as the state log has it.
heading_is() {
    tail -n1 "$work/state.log" | grep -q "\"Heading\": $1,"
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
# Of the flat points (in `flat`, else flat.txt), the share (percent) whose game pixel, drawn
# at `scale` from window pixel (x0, y0), shows their colour in both its corners.
scaled_match() {
    local id=$1 scale=$2 x0=$3 y0=$4 flat=${5:-$work/flat.txt} args=()
    while read -r x y c; do
        args+=($((x0 + x * scale)) $((y0 + y * scale)))
        args+=($((x0 + x * scale + scale - 1)) $((y0 + y * scale + scale - 1)))
    done <"$flat"
    "$WINDOW_PIXEL" "$id" "${args[@]}" | paste - - |
        paste - "$flat" | awk '{n++; if ($1 == $5 && $2 == $5) ok++} END {print int(100 * ok / n)}'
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
# flat points (in `flat`, else flat.txt; a window just resized or made fullscreen is drawn a
# moment later); prints the share seen last.
wait_scaled_match() {
    local id=$1 scale=$2 x0=$3 y0=$4 percent=$5 flat=${6:-$work/flat.txt} match
    local deadline=$((SECONDS + 10))
    while :; do
        match=$(scaled_match "$id" "$scale" "$x0" "$y0" "$flat")
        [ "$match" -ge "$percent" ] || [ "$SECONDS" -ge "$deadline" ] && break
        sleep 0.2
    done
    echo "$match"
}
# The title screen is drawn, its flat points (in flat.txt) showing several colours: a window not
# drawn yet is all one colour.
title_drawn() {
    screen_drawn "$title" "$work/flat.txt"
}
# The same for any screen's window, its flat points in `flat`.
screen_drawn() {
    flat_points "$1" >"$2"
    [ "$(awk '{print $3}' "$2" | sort -u | wc -l)" -ge 3 ]
}
# The screen is shown fullscreen at scale 2, centred at (x0, y0), black around it: at least 95%
# of its flat points alike (the rest may lie on text drawn afresh at that size).
expect_fullscreen() {
    local id=$1 x0=$2 y0=$3 flat=$4 what=$5 match
    wait_geometry "$id" 1280x960 || fail "$what: the window is not fullscreen"
    match=$(wait_scaled_match "$id" 2 "$x0" "$y0" 95 "$flat")
    [ "$match" -ge 95 ] || fail "$what: the screen is shown at scale 2, centred, in $match% only"
    black_corners "$id" 1280 960 || fail "$what: no black around the screen"
}
# A shown window of that size other than `old` (a screen that replaced another at the same
# size, fullscreen), waiting up to 30 seconds.
wait_new_window() {
    local size=$1 old=$2 id deadline=$((SECONDS + 30))
    while [ "$SECONDS" -lt "$deadline" ]; do
        for id in $(xdotool search --onlyvisible --name '^Drownlight$' 2>/dev/null); do
            [ "$id" = "$old" ] && continue
            xwininfo -id "$id" 2>/dev/null | grep -q "geometry ${size}+" && echo "$id" && return 0
        done
        kill -0 "$app_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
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
    # Docks match the windows to the menu entry by their class.
    class=$(sed -n 's/^StartupWMClass=//p' "$(dirname "${BASH_SOURCE[0]}")/../../dist/drownlight.desktop")
    [ -n "$class" ] || fail "no StartupWMClass in the menu entry"
    xprop -id "$title" WM_CLASS | grep -q "= \"$class\", \"$class\"$" ||
        fail "the windows' class is not $class: $(xprop -id "$title" WM_CLASS)"
    # Keys that are not a dialog's press nothing on the title screen (a move of the focus
    # neither: tests/xvfb/menu_test.sh has the dialog's keys); the exit button ends the program.
    xdotool key --window "$title" a F1 p Left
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
    kept=("$work"/data/drownlight/replays/*.replay)
    [ ${#kept[@]} -eq 1 ] && [ -s "${kept[0]}" ] || fail "the game was not kept in the data folder"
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
    # A play field that appears while the player is with the game takes the focus. Turning
    # away pauses a running game, as the Pause key does; coming back leaves it paused, and P
    # (or Pause) resumes it.
    settings
    start_app
    to_field
    wait_for 30 has_focus "$field" || fail "the play field did not take the focus"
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
    another_program
    expect_paused "with another window in front"
    kill "$other"
    kill -TERM "$app_pid"
    wait_exit
    quiet
    ;;
signals)
    # Each stop signal on each screen ends the program as a close request, within a second:
    # with status 0, but 130 for SIGINT (Ctrl+C in a terminal), as command-line programs end.
    for signal in TERM:0 INT:130 HUP:0; do
        for screen in title options field; do
            settings
            start_app
            "to_$screen"
            sleep 0.3
            kill "-${signal%:*}" "$app_pid"
            # A second by the program's own grace; the rest is for a loaded machine.
            wait_exit 30 "${signal#*:}" || fail "SIG${signal%:*} on the $screen screen"
            quiet
        done
    done
    # In the middle of one of the game's sequences (the alert after Start, three seconds long)
    # the program has a second to end by itself, and is ended after that.
    for signal in TERM:0 INT:130; do
        settings
        start_app
        to_options
        click "$options" 68 352
        sleep 0.5
        kill "-${signal%:*}" "$app_pid"
        wait_exit 30 "${signal#*:}"
        quiet
    done
    ;;
msgbox)
    # The first launch in an empty folder tells the player in a message box; a stop signal
    # meanwhile ends the program at once, and the box with it.
    for signal in TERM:0 INT:130; do
        rm -f "$work/CFG.INI"
        start_app
        wait_message_box
        kill "-${signal%:*}" "$app_pid"
        wait_exit 30 "${signal#*:}"
        kill -0 "$box_pid" 2>/dev/null && fail "the message box's process stays"
        quiet
    done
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
    # F11 and Alt+Enter switch the shown screen between its window and the whole desktop, with
    # or without a window manager: the window takes the desktop's size, the screen shows at the
    # largest scale that fits, centred, black around it, and its buttons answer clicks where
    # they are seen. The desktop is 1280 x 960: the title (401 x 428) lies at (239, 52) at scale
    # 2, the options (493 x 433) at (147, 47).
    need_pixel_tool
    settings
    start_app
    to_title
    wait_for 10 screen_drawn "$title" "$work/title.flat" || fail "the title screen was not drawn"
    [ "$(wc -l <"$work/title.flat")" -ge 30 ] || fail "too few flat points on the title screen"
    timeout 5 xdotool windowfocus --sync "$title" 2>/dev/null
    xdotool key F11
    expect_fullscreen "$title" 239 52 "$work/title.flat" "F11 on the title"
    xdotool key alt+Return
    wait_geometry "$title" 401x428 || fail "Alt+Enter did not bring the window back"
    match=$(wait_scaled_match "$title" 1 0 0 100 "$work/title.flat")
    [ "$match" -eq 100 ] || fail "the window back is drawn otherwise ($match% alike)"
    # Start, back in the window.
    click "$title" 208 295
    options=$(wait_window 493x433) || fail "Start did not answer after fullscreen and back"
    wait_for 10 screen_drawn "$options" "$work/options.flat" ||
        fail "the options screen was not drawn"
    timeout 5 xdotool windowfocus --sync "$options" 2>/dev/null
    xdotool key F11
    expect_fullscreen "$options" 147 47 "$work/options.flat" "F11 on the options"
    # Start in fullscreen, where it is seen: (68, 352) at scale 2 from (147, 47).
    click "$options" 283 751
    field=$(wait_new_window 1280x960 "$options") || fail "the options' Start in fullscreen"
    timeout 5 xdotool windowfocus --sync "$field" 2>/dev/null
    xdotool key F11
    wait_geometry "$field" 498x376 || fail "F11 did not bring the play field's window back"
    kill -TERM "$app_pid"
    wait_exit
    quiet

    # --fullscreen: the first screen opens fullscreen, and so does the next.
    start_app --fullscreen
    title=$(wait_window 1280x960) || fail "--fullscreen: no fullscreen title"
    expect_fullscreen "$title" 239 52 "$work/title.flat" "--fullscreen"
    click "$title" 655 642  # Start, (208, 295) at scale 2 from (239, 52)
    options=$(wait_new_window 1280x960 "$title") || fail "--fullscreen: Start on the title"
    expect_fullscreen "$options" 147 47 "$work/options.flat" "--fullscreen, the options"
    timeout 5 xdotool windowfocus --sync "$options" 2>/dev/null
    xdotool key alt+Return
    wait_geometry "$options" 493x433 || fail "--fullscreen: Alt+Enter did not make a window"
    kill -TERM "$app_pid"
    wait_exit
    quiet
    ;;
scale)
    # A scale at which the screens would not fit the desktop's usable area falls back to the
    # largest that fits, saying so once; one that fits is kept, silently.
    settings
    start_app --scale 3
    title=$(wait_window 802x856) || fail "--scale 3 on a 1280x960 desktop did not fall back to 2"
    read -r x y < <(xwininfo -id "$title" |
        awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] || fail "the title lies off the desktop at $x,$y"
    kill -TERM "$app_pid"
    wait_exit
    [ "$(cat "$work/out.txt")" = \
        "drownlight: --scale 3 does not fit the desktop (1280x960 usable pixels); using scale 2" ] ||
        fail "not the one line about the scale"
    start_app --scale 2
    title=$(wait_window 802x856) || fail "--scale 2 was not kept"
    kill -TERM "$app_pid"
    wait_exit
    quiet
    ;;
away)
    # The player turns to another program during the alert that begins a game: the play field
    # appears without taking the focus, asks for attention, and starts paused, as after a focus
    # loss; coming back and pressing P starts it.
    settings
    start_app --state-log "$work/state.log"
    to_options
    another_program later
    focus_on "$options"
    click "$options" 68 352  # Start: the alert runs for three seconds
    focus_on "$other_id"
    field=$(wait_window 498x376) || fail "no play field"
    [ -s "$work/state.log" ] && fail "the game ran while the player was away"
    [ "$(xdotool getwindowfocus)" = "$other_id" ] || fail "the play field took the focus"
    if [ -n "$window_manager" ]; then
        xprop -id "$field" _NET_WM_STATE | grep -q DEMANDS_ATTENTION ||
            fail "the play field did not ask for attention"
    fi
    expect_paused "shown while the player was away"
    [ -s "$work/state.log" ] && fail "the game ran while the player was away"
    focus_on "$field"
    expect_paused "back in the game"
    xdotool key p
    expect_running "after P"
    kill "$other"
    kill -TERM "$app_pid"
    wait_exit
    grep -q '"PauseToggle": 0' "$work/state.log" || fail "no tick ran after P"
    quiet
    ;;
keypad)
    # The keypad's arrows (NumLock off, as the server starts) steer as the arrow keys do.
    settings
    start_app --state-log "$work/state.log"
    to_field
    timeout 5 xdotool windowfocus --sync "$field" 2>/dev/null
    for key in KP_Left:1 KP_Up:3 KP_Right:2 KP_Down:4; do
        xdotool key "${key%:*}"
        wait_for 10 heading_is "${key#*:}" || fail "${key%:*} did not steer the sub"
    done
    kill -TERM "$app_pid"
    wait_exit
    quiet
    ;;
msgbox-closed)
    # Another program destroys the first-run message box: the box counts as answered, its
    # helper process goes, and the title screen comes.
    rm -f "$work/CFG.INI"
    start_app
    wait_message_box
    xdotool windowclose "$box_id"
    to_title
    kill -0 "$box_pid" 2>/dev/null && fail "the message box's process stays"
    click "$title" 380 288
    wait_exit
    quiet
    ;;
settings-portable | settings-installed)
    # Where CFG.INI lives when the command line names no folder: beside a program the player
    # may write to (a portable copy, a build tree); else, as for the installed game, in the
    # user's settings folder, $XDG_CONFIG_HOME/drownlight. Whichever it is, --help names it, the
    # game reads the file there (its last value puts the screens at the desktop's top) and
    # Start writes it back there in the game's own form, and nowhere else.
    own_settings=1
    mkdir -p "$work/game" "$work/config" "$work/data"
    # A copy under another name: its windows' class is still the game's (see the title case).
    cp "$program" "$work/game/drownlight-copy"
    program=$work/game/drownlight-copy
    home=$work/game
    if [ "$case_name" = settings-installed ]; then
        home=$work/config/drownlight
        if [ "$(id -u)" = 0 ]; then
            # The administrator may write anywhere: the game runs as nobody.
            need_tools setpriv
            launcher=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
            chmod 755 "$work" "$work/game"
            chown nobody "$work/config" "$work/data"
        else
            chmod a-w "$work/game"
        fi
    fi
    [ "$(cd "$work" && XDG_CONFIG_HOME="$work/config" "${launcher[@]}" "$program" --help |
        grep -A1 '^\$XDG_CONFIG_HOME/drownlight. This time that is:$' | tail -n1)" = "  $home" ] ||
        fail "--help does not name $home"
    [ "$home" = "$work/game" ] || "${launcher[@]}" mkdir "$home"
    printf '1,0,0,0,0,1' >"$home/CFG.INI"
    start_app
    to_title
    [ "$(xwininfo -id "$title" | awk '/Absolute upper-left Y/ {print $4}')" = 0 ] ||
        fail "the settings in $home were not read"
    xprop -id "$title" WM_CLASS | grep -q '= "drownlight", "drownlight"$' ||
        fail "the copy's windows are of another class: $(xprop -id "$title" WM_CLASS)"
    to_options
    click "$options" 68 352
    field=$(wait_window 498x376) || fail "no play field after the options' Start"
    kill -TERM "$app_pid"
    wait_exit
    quiet
    [ "$(od -An -c "$home/CFG.INI" | tr -d ' \n')" = '1\r\n0\r\n0\r\n0\r\n0\r\n1\r\n' ] ||
        fail "Start did not write the settings in $home"
    [ "$(find "$work" -name 'CFG.INI*')" = "$home/CFG.INI" ] ||
        fail "settings written elsewhere: $(find "$work" -name 'CFG.INI*' | tr '\n' ' ')"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "passed: $2"
