#!/usr/bin/env bash
# The title and options screens without a mouse, in the real program on a private Xvfb server:
# whole sessions with the keyboard alone and with a game pad, the focus frame drawn only once a
# key has been used, and the first-run message box answered by the pad.
#
#   menu_test.sh PROGRAM CASE SIM
#
# CASE: keys | pad | focus (reads the windows' pixels with the window_pixel tool named by
# $WINDOW_PIXEL) | msgbox-pad (the first-run message box answered by the pad). The pad is the program's test pad (DROWNLIGHT_TEST_PAD, see
# platform/sdl/test_pad.hpp), fed through a FIFO.
#
# Exits 77 (skipped) when Xvfb, xdotool or another tool the case needs is missing.
set -u
program=$(realpath "$1")
case_name=$2
sim=${3:+$(realpath "$3")}
window_manager=

source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.sh"
need_tools Xvfb xdotool xwininfo
init_work
start_xvfb -noreset

# Nothing but the game's own words on standard error.
quiet() {
    [ -s "$work/out.txt" ] && fail "the program wrote on standard error"
    return 0
}

# Real key presses (XTEST) to the window, once it has the keyboard.
keys() {
    local id=$1
    shift
    timeout 5 xdotool windowfocus --sync "$id" 2>/dev/null
    xdotool key --delay 80 "$@"
}

# The pad, through the FIFO. Each line is taken at one reading of the pad; `pad` waits until the
# program has taken all it was given (the count in pad.taken), for up to 30 seconds.
pad_lines=0
pad() {
    pad_send "$@"
    wait_for 30 pad_taken || fail "the program did not take the pad's lines: $*"
}
# The lines given to the program, without waiting for it to take them.
pad_send() {
    timeout 30 bash -c 'printf "%s\n" "${@:2}" >"$1"' pad "$work/pad" "$@" ||
        fail "the program does not read the pad's FIFO"
    pad_lines=$((pad_lines + $#))
}
pad_taken() {
    local taken
    taken=$(cat "$work/pad.taken" 2>/dev/null)
    [ "${taken:-0}" -ge "$pad_lines" ] 2>/dev/null
}
# A button pressed and let go: seen down by one reading and up by the next.
tap() {
    pad "button $1 1" "button $1 0"
}
# A screen that has just come looks at the pad once before it takes anything from it (what is
# held then was held for the screen before). Two unused moves of the right stick, each taken at a
# reading, make sure it has looked, once the window has the keyboard.
nudge=0
settle_pad() {
    timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null
    nudge=$((nudge + 1))
    pad "axis rightx $nudge" "axis rightx 0"
}

# The settings file as the game writes it: the speed code, then the five play options.
expect_settings() {
    local want
    want=$(printf ' %s \r\n' "$@")
    [ "$(cat "$work/CFG.INI")" = "$want" ] ||
        fail "settings saved: $(od -c "$work/CFG.INI" | head -n3)"
}

# How many of the pixels at every other x from x0 to x1 on row y of a window have that colour.
dots() {
    local id=$1 y=$2 x0=$3 x1=$4 colour=$5 args=() x
    for x in $(seq "$x0" 2 "$x1"); do args+=("$x" "$y"); done
    "$WINDOW_PIXEL" "$id" "${args[@]}" | grep -c "^$colour\$"
}
# The dots of the title's two frames: Start's, then "x"'s.
frames() {
    echo "$(dots "$1" 286 151 265 000000) $(dots "$1" 283 371 389 000000)"
}
frames_are() {
    [ "$(frames "$1")" = "$2 $3" ]
}
expect_frames() {
    frames_are "$1" "$3" "$4" || fail "$2: frames $(frames "$1")"
}
# The buttons' grey face is drawn at the start of Start's frame row.
face_drawn() {
    [ "$(dots "$1" 286 151 151 c0c0c0)" -eq 1 ]
}
speed_drawn() {
    [ "$(dots "$options" 280 40 56 004000)" -eq 9 ]
}
speed_framed() {
    [ "$(dots "$options" 280 40 56 80ffff)" -eq 9 ]
}

# drownlight-sim plays the session's recording back to the state the window logged last, the
# game having run at TDel $1.
expect_played_back() {
    (cd "$work" && "$sim" --replay game.replay --dump-each-tick >sim.log 2>sim.err) ||
        fail "drownlight-sim could not play the recording: $(cat "$work/sim.err")"
    grep -q "\"TDel\": $1," "$work/sim.log" || fail "the recording lost the speed chosen"
    [ "$(tail -n1 "$work/sim.log" | cut -d, -f2-)" = "$(tail -n1 "$work/window.log" | cut -d, -f2-)" ] ||
        fail "the playback ends otherwise: $(tail -n1 "$work/sim.log" | head -c 300)"
}

case "$case_name" in
keys)
    # Title, options with two boxes ticked, a game, back to the title and Escape: the keyboard
    # alone. Slow2 ("x2", REDUCE) is the fifth control, 'Transport' the seventh.
    settings
    start_app --record "$work/game.replay" --state-log "$work/window.log"
    to_title
    keys "$title" Return
    options=$(wait_window 493x433) || fail "Enter on the title did not show the options"
    keys "$options" Tab Tab Tab Tab Tab space Tab Tab space Return
    field=$(wait_window 498x376) || fail "Enter on the options did not start a game"
    play_keys
    xdotool key Escape
    to_title
    keys "$title" Escape
    wait_exit
    expect_settings 5 0 1 0 0 0
    quiet
    # The recording holds the keys' clicks as a mouse's (the game at the slower speed, 46 ms a
    # tick).
    expect_played_back 46
    ;;
pad)
    # The same session with the pad: A on the title; on the options the d-pad down and A tick
    # "x3" (INCREASE game speed MAX, which clears "x0"), the stick eight down and A tick the
    # fourth play option (longer coasting), then Start; a game played with the stick and A;
    # Escape from the keyboard ends it (the game gives the pad no way to), and B on the title
    # ends the program.
    mkfifo "$work/pad"
    settings
    export DROWNLIGHT_TEST_PAD="$work/pad"
    start_app --record "$work/game.replay" --state-log "$work/window.log"
    to_title
    settle_pad "$title"
    tap a
    options=$(wait_window 493x433) || fail "A on the title did not show the options"
    settle_pad "$options"
    tap dpdown  # Frame3
    tap a
    for _ in 1 2 3 4 5 6 7 8; do pad "axis lefty 30000" "axis lefty 0"; done  # Check4
    tap a
    tap start
    field=$(wait_window 498x376) || fail "Start on the options did not start a game"
    timeout 5 xdotool windowfocus --sync "$field" 2>/dev/null
    pad "axis leftx -30000" "button a 1" "button a 0" "axis leftx 0"
    kill -0 "$app_pid" 2>/dev/null || fail "the program died during play"
    xdotool key Escape
    to_title
    settle_pad "$title"
    # B ends the program as it is read: its release is never taken.
    pad_send "button b 1"
    wait_exit
    expect_settings 3 0 0 0 1 0
    quiet
    # The pad's clicks are recorded as a mouse's (the game at the fastest speed, 25 ms a tick).
    expect_played_back 25
    ;;
focus)
    # The focus frame's top side, every other pixel of one row, read back at scale 1: none until
    # a key is used on the screen, then on the focused control alone, and gone with a mouse
    # click. Begin's frame runs along row 286 from x 151 to 265, "x"'s along row 283 from 371 to
    # 389 (black on the buttons' grey); "x3"'s beside INCREASE MAX along row 280 from 40 to 56
    # (its caption's aqua on dark green).
    [ -x "${WINDOW_PIXEL:-}" ] || { echo "skipped: no window_pixel tool"; exit 77; }
    settings
    start_app
    to_title
    wait_for 30 face_drawn "$title" || fail "the title screen was not drawn"
    expect_frames "$title" "before a key" 0 0
    keys "$title" Tab
    wait_for 10 frames_are "$title" 0 10 || fail "Tab did not frame x alone: $(frames "$title")"
    keys "$title" Tab
    wait_for 10 frames_are "$title" 58 0 || fail "Tab did not frame Start alone: $(frames "$title")"
    click "$title" 50 50  # on the title picture
    wait_for 10 frames_are "$title" 0 0 || fail "a click left a frame: $(frames "$title")"
    keys "$title" Return
    options=$(wait_window 493x433) || fail "Enter on the title did not show the options"
    wait_for 30 speed_drawn || fail "the options screen was not drawn"
    [ "$(dots "$options" 280 40 56 80ffff)" -eq 0 ] || fail "a frame on the options before a key"
    keys "$options" Tab
    wait_for 10 speed_framed || fail "Tab did not frame x3"
    kill -TERM "$app_pid"
    wait_exit
    quiet
    ;;
msgbox-pad)
    # The first launch in an empty folder tells the player in a message box: A on the pad answers
    # it as Enter does, and so does B (as Escape); the title screen follows, where B ends the
    # program.
    mkfifo "$work/pad"
    export DROWNLIGHT_TEST_PAD="$work/pad"
    for button in a b; do
        rm -f "$work/CFG.INI" "$work/pad.taken"
        pad_lines=0  # a new program counts afresh
        start_app
        wait_message_box
        settle_pad "$box_id"
        pad "button $button 1"
        pad_send "button $button 0"
        to_title
        [ -z "$(ps -o pid= --ppid "$app_pid")" ] || fail "the message box's process stays"
        settle_pad "$title"
        pad_send "button b 1"
        wait_exit
        quiet
    done
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "passed: $2"
