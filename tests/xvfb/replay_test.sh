#!/usr/bin/env bash
# Replays in a real X window, on a private Xvfb server: a game played with real keys is
# recorded and played back by drownlight-sim and by the program itself in its window.
#
#   window_test.sh PROGRAM CASE [SIM]     CASE: title | game | close | replay
#
# replay: a game played with real keys is recorded and played back by SIM (drownlight-sim) and
# by the program itself in its window; all three report the same state after every tick.
#
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -u
program=$(realpath "$1")
case_name=$2
sim=${3:+$(realpath "$3")}

for tool in Xvfb xdotool xwininfo; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    echo "--- program output:"
    cat "$work/out.txt" 2>/dev/null
    exit 1
}

# The server picks a free display itself and tells us its number.
Xvfb -displayfd 3 -screen 0 1280x960x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
for _ in $(seq 100); do
    xwininfo -root >/dev/null 2>&1 && break
    sleep 0.05
done
xwininfo -root >/dev/null 2>&1 || fail "Xvfb does not answer on $DISPLAY"

# Settings as the default choices write them, so no message box waits at the start.
printf ' 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n' >"$work/CFG.INI"
# The last game is kept in the test's own data folder, never in the user's.
export XDG_DATA_HOME="$work/data"
start_program() {
    (cd "$work" && SDL_AUDIODRIVER=dummy exec "$program" "$@" >"$work/out.txt" 2>&1) &
    app_pid=$!
}
if [ "$case_name" = replay ]; then
    start_program --record "$work/game.replay" --state-log "$work/window.log"
else
    start_program
fi
caption='^Drownlight$'

# The shown window of that client size (the title 401x428, the options 493x433, the play field
# 498x376 at scale 1 on this desktop), waiting up to `seconds`.
wait_window() {
    local size=$1 seconds=${2:-10} id
    for _ in $(seq $((seconds * 10))); do
        for id in $(xdotool search --onlyvisible --name "$caption" 2>/dev/null); do
            if xwininfo -id "$id" 2>/dev/null | grep -q "geometry ${size}+"; then
                echo "$id"
                return 0
            fi
        done
        kill -0 "$app_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Any shown window with the caption, waiting up to ten seconds.
wait_caption() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$caption" 2>/dev/null | head -n1)
        [ -n "$id" ] && echo "$id" && return 0
        kill -0 "$app_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# A click at game pixel (x, y) of a window.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

wait_exit() {
    for _ in $(seq 50); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "the program is still running"
    wait "$app_pid"
    local status=$?
    app_pid=
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

title=$(wait_window 401x428) || fail "no title window"
xwininfo -id "$title" | grep -q '"Drownlight"' || fail "the title window's caption"

case "$case_name" in
title)
    # Keys on the title screen are nobody's; the exit button ends the program.
    xdotool key --window "$title" space Left Escape
    sleep 0.3
    kill -0 "$app_pid" 2>/dev/null || fail "the program died on keys"
    click "$title" 380 288  # the "x" button at (5520, 4200) twips
    wait_exit
    ;;
game | replay)
    click "$title" 208 295  # Start
    options=$(wait_window 493x433) || fail "no options window after Start"
    click "$options" 68 352  # Start on the options screen, at (240, 5100) twips
    # The alert sequence takes about three seconds.
    field=$(wait_window 498x376 10) || fail "no play field after the options' Start"
    # Start parks the pointer beside the play field: at its client pixel (520, 347).
    eval "$(xdotool getmouselocation --shell)"
    read -r fx fy < <(xwininfo -id "$field" |
        awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
    [ "$X" -eq $((fx + 520)) ] && [ "$Y" -eq $((fy + 347)) ] ||
        fail "pointer at $X,$Y; the play field is at $fx,$fy"
    timeout 5 xdotool windowfocus --sync "$field" 2>/dev/null
    xdotool mousemove --window "$field" 100 100
    xdotool key --delay 60 Left Up space Right Down shift
    if [ "$case_name" = replay ]; then
        # Keys pressed in quick runs land inside ticks, at their pumps and between them.
        xdotool key --delay 15 Left space Up space Pause
        sleep 0.6
        xdotool key --delay 40 Pause Right space Down space Left shift
    fi
    sleep 0.5
    kill -0 "$app_pid" 2>/dev/null || fail "the program died during play"
    xdotool key Escape
    title=$(wait_window 401x428 10) || fail "Escape did not bring back the title screen"
    click "$title" 380 288
    wait_exit
    [ -s "$work/data/drownlight/last.replay" ] || [ "$case_name" = replay ] ||
        fail "the last game was not kept in the data folder"
    ;;
close)
    # The desktop asks the program to end (as a window manager's close or a logout does).
    kill -TERM "$app_pid"
    wait_exit
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac

# The state after every tick and at the end, without the clock and the lists of sounds,
# messages and pointer moves (the window keeps none).
state_of() {
    sed -E 's/^\{"Clock": [0-9]+, //; s/, "Sounds": .*$//' "$1"
}

case "$case_name" in
replay)
    [ -s "$work/game.replay" ] || fail "no recording"
    [ -e "$work/data" ] && fail "a recording to a named file also wrote the last game"
    state_of "$work/window.log" >"$work/window.state"
    [ "$(wc -l <"$work/window.state")" -gt 20 ] || fail "too few ticks were played"
    grep -q '"Weapons": 9[0-8],' "$work/window.state" || fail "the keys did not reach the game"

    # Headless: the same state after every tick and at the end.
    (cd "$work" && "$sim" --replay game.replay --dump-each-tick >sim.log 2>sim.err) ||
        fail "drownlight-sim could not play the recording: $(cat "$work/sim.err")"
    state_of "$work/sim.log" >"$work/sim.state"
    diff -q "$work/window.state" "$work/sim.state" >/dev/null ||
        fail "drownlight-sim's playback differs: $(diff "$work/window.state" "$work/sim.state" | head -c 600)"

    # In the window, at the recorded speed, with the player's keys ignored.
    cp "$work/CFG.INI" "$work/CFG.before"
    caption='^Drownlight - replay$'
    start_program --replay "$work/game.replay" --state-log "$work/replay.log"
    shown=$(wait_caption) || fail "no replay window"
    timeout 5 xdotool windowfocus --sync "$shown" 2>/dev/null
    xdotool key space Left
    for _ in $(seq 300); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    wait_exit
    state_of "$work/replay.log" >"$work/replay.state"
    diff -q "$work/window.state" "$work/replay.state" >/dev/null ||
        fail "the window's playback differs: $(diff "$work/window.state" "$work/replay.state" | head -c 600)"
    cmp -s "$work/CFG.INI" "$work/CFG.before" || fail "the playback wrote the settings"

    # Escape ends a playback at once, long before the recording's end.
    start_program --replay "$work/game.replay"
    shown=$(wait_caption) || fail "no replay window"
    timeout 5 xdotool windowfocus --sync "$shown" 2>/dev/null
    xdotool key Escape
    for _ in $(seq 15); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "Escape did not end the playback"
    wait_exit
    ;;
esac
echo "passed: $case_name"
