#!/usr/bin/env bash
# Replays in a real X window, on a private Xvfb server.
#
#   replay_test.sh PROGRAM replay SIM
#
# replay: a game played with real keys is recorded and played back by SIM (drownlight-sim) and
# by the program itself in its window; all three report the same state after every tick.
#
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -u
program=$(realpath "$1")
case_name=$2
sim=${3:+$(realpath "$3")}

source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.sh"
need_tools Xvfb xdotool xwininfo
init_work
[ "$case_name" = replay ] || fail "unknown case $case_name"
start_xvfb -noreset

# Any shown window with the caption, waiting up to ten seconds.
wait_caption() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
        [ -n "$id" ] && echo "$id" && return 0
        kill -0 "$app_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# The state after every tick and at the end, without the clock and the lists of sounds,
# messages and pointer moves (the window keeps none).
state_of() {
    sed -E 's/^\{"Clock": [0-9]+, //; s/, "Sounds": .*$//' "$1"
}

# A game played with real keys, recorded.
settings
start_app --record "$work/game.replay" --state-log "$work/window.log"
to_field
expect_pointer_parked
play_keys
# Keys pressed in quick runs land inside ticks, at their pumps and between them.
xdotool key --delay 15 Left space Up space Pause
sleep 0.6
xdotool key --delay 40 Pause Right space Down space Left shift
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "the program died during play"
xdotool key Escape
title=$(wait_window 401x428 10) || fail "Escape did not bring back the title screen"
click "$title" 380 288
wait_exit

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
start_app --replay "$work/game.replay" --state-log "$work/replay.log"
shown=$(wait_caption '^Drownlight - replay$') || fail "no replay window"
timeout 5 xdotool windowfocus --sync "$shown" 2>/dev/null
xdotool key space Left
played=0  # tenths of a second the whole playback took
for _ in $(seq 300); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
    played=$((played + 1))
done
wait_exit
state_of "$work/replay.log" >"$work/replay.state"
diff -q "$work/window.state" "$work/replay.state" >/dev/null ||
    fail "the window's playback differs: $(diff "$work/window.state" "$work/replay.state" | head -c 600)"
cmp -s "$work/CFG.INI" "$work/CFG.before" || fail "the playback wrote the settings"

# Escape ends a playback long before the recording's end: in less than half the time the whole
# playback took (a sanitized build is slow to end, so no fixed bound).
[ "$played" -ge 20 ] || fail "the recording is too short to tell Escape's effect ($played tenths)"
start_app --replay "$work/game.replay"
shown=$(wait_caption '^Drownlight - replay$') || fail "no replay window"
timeout 5 xdotool windowfocus --sync "$shown" 2>/dev/null
xdotool key Escape
for _ in $(seq $((played / 2))); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "Escape did not end the playback"
wait_exit
echo "passed: $case_name"
