#!/usr/bin/env bash
# Replays in a real X window, on a private Xvfb server.
#
#   replay_test.sh PROGRAM CASE SIM
#
# replay: a game played with real keys is recorded and played back by SIM (drownlight-sim) and
# by the program itself in its window; all three report the same state after every tick.
# crash: games killed (kill -9) at random moments of play, twenty times: each leaves a recording
# that plays up to its last flush exactly as the game went, and no temporary file.
# kept: two games kept in files of their own; the latest played back in the window as it went.
# signal: a game ended by SIGTERM is recorded with its close: its last state plays back too.
# msgbox: the first run's message box, left up a while, is shown as long in the playback, which
# then goes on by itself.
#
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -u
program=$(realpath "$1")
case_name=$2
sim=${3:+$(realpath "$3")}

source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.sh"
need_tools Xvfb xdotool xwininfo
init_work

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


# Plays FILE headless; its state after every tick must be the first lines of the state log LOG
# (the game as it went), and it must hold all but the last `most` ticks of the log at most. Its
# output goes to sim.*.
plays_as_logged() {
    local file=$1 log=$2 most=$3 least
    (cd "$(dirname "$file")" && "$sim" --replay "$file" --dump-each-tick >"$work/sim.log" \
        2>"$work/sim.err") || fail "the recording does not play: $(cat "$work/sim.err")"
    head -n -1 "$work/sim.log" >"$work/sim.ticks"
    local ticks
    ticks=$(wc -l <"$work/sim.ticks")
    least=$(($(wc -l <"$log") - most))
    [ "$ticks" -ge "$least" ] || fail "the recording holds $ticks ticks, fewer than $least"
    state_of "$work/sim.ticks" >"$work/sim.state"
    state_of "$log" | head -n "$ticks" >"$work/log.state"
    cmp -s "$work/sim.state" "$work/log.state" ||
        fail "the recording plays otherwise than the game went: $(diff "$work/log.state" "$work/sim.state" | head -c 600)"
}

# The one kept game in the data folder.
kept_game() {
    local kept=("$work"/data/drownlight/replays/*.replay)
    [ ${#kept[@]} -eq 1 ] && [ -s "${kept[0]}" ] || fail "not one kept game: ${kept[*]}"
    echo "${kept[0]}"
}

# Kills at random moments of play, in a lane of its own (its own X server and folder):
# `kills` games, every other one recorded with --record, the others kept in the data folder.
crash_lane() {
    local lane=$1 kills=$2 top=$work
    work=$top/lane$lane
    mkdir -p "$work"
    xvfb_pid=
    app_pid=
    trap cleanup EXIT
    start_xvfb -noreset
    RANDOM=$((lane * 7919 + $$))
    for kill in $(seq "$kills"); do
        rm -rf "$work/data" "$work"/*.replay "$work"/*.log
        settings
        local args=(--state-log "$work/state.log")
        [ $((kill % 2)) -eq 0 ] && args+=(--record "$work/run.replay")
        start_app "${args[@]}"
        to_field
        timeout 5 xdotool windowfocus --sync "$field" 2>/dev/null
        # Play for 0.3 to 3 seconds, keys now and then, then the kill.
        local until=$((SECONDS + 1 + RANDOM % 3))
        local keys=(Left Up Right Down space shift)
        while [ "$SECONDS" -lt "$until" ]; do
            xdotool key --delay 30 "${keys[RANDOM % 6]}" "${keys[RANDOM % 6]}"
            sleep "0.$((RANDOM % 4))"
        done
        kill -KILL "$app_pid"
        wait "$app_pid" 2>/dev/null
        app_pid=
        local file=$work/run.replay
        [ $((kill % 2)) -eq 0 ] || file=$(kept_game)
        # Written every two seconds: at most about 52 ticks of 39 ms since the last time.
        plays_as_logged "$file" "$work/state.log" 60
        grep -q "cut short" "$work/sim.err" && fail "kill $kill: a recording cut in a part"
        # Only this lane's folder: the other lanes save their settings meanwhile.
        local stray
        stray=$(find "$work" -name '*.tmp')
        [ -z "$stray" ] || fail "kill $kill left $stray"
    done
}

case $case_name in
replay)
    start_xvfb -noreset
    # A game played with real keys, recorded.
    settings
    start_app --record "$work/game.replay" --state-log "$work/window.log"
    to_field
    expect_pointer_parked
    play_a_game
    end_game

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
    began=$(date +%s%N)
    wait_exit 300
    played=$((($(date +%s%N) - began) / 100000000))  # tenths of a second the playback took
    state_of "$work/replay.log" >"$work/replay.state"
    diff -q "$work/window.state" "$work/replay.state" >/dev/null ||
        fail "the window's playback differs: $(diff "$work/window.state" "$work/replay.state" | head -c 600)"
    cmp -s "$work/CFG.INI" "$work/CFG.before" || fail "the playback wrote the settings"

    # Escape ends a playback long before the recording's end: in less than half the time the whole
    # playback took (a sanitized build is slow to end, so no fixed bound).
    [ "$played" -ge 20 ] || fail "the recording is too short to tell Escape's effect ($played tenths)"
    start_app --replay "$work/game.replay"
    shown=$(wait_caption '^Drownlight - replay$') || fail "no replay window"
    # A key sent just as the playback replaces one window by the next is lost with the window it
    # went to, as a player's would be: the viewer presses Escape again until the playback ends.
    began=$(date +%s%N)
    until ! kill -0 "$app_pid" 2>/dev/null ||
        [ $(($(date +%s%N) - began)) -ge $((played * 50000000)) ]; do
        shown=$(xdotool search --onlyvisible --name '^Drownlight - replay$' 2>/dev/null | head -n1)
        if [ -n "$shown" ]; then
            timeout 5 xdotool windowfocus --sync "$shown" 2>/dev/null
            xdotool key Escape
        fi
        sleep 0.3
    done
    kill -0 "$app_pid" 2>/dev/null && fail "Escape did not end the playback"
    wait_exit
    ;;
crash)
    # Four lanes at once, five kills each.
    lanes=()
    for lane in 1 2 3 4; do
        (crash_lane "$lane" 5) &
        lanes+=($!)
    done
    for pid in "${lanes[@]}"; do
        wait "$pid" || fail "lane of process $pid failed"
    done
    ;;
kept)
    # Two games, each kept in a file of its own; the latest played back in the window runs the
    # run up to it unseen and shows the game to its end, by itself, as it went.
    start_xvfb -noreset
    settings
    start_app --state-log "$work/run.log"
    for game in 1 2; do
        to_field
        play_keys
        sleep 0.4
        xdotool key Escape
        wait_window 401x428 10 >/dev/null || fail "Escape did not bring back the title screen"
    done
    to_title
    click "$title" 380 288
    wait_exit
    quiet
    XDG_DATA_HOME="$work/data" "$program" --replays >"$work/list.txt" ||
        fail "--replays failed"
    [ "$(grep -c '\.replay$' "$work/list.txt")" -eq 2 ] || fail "not two kept games: $(cat "$work/list.txt")"
    start_app --replay last --state-log "$work/last.log"
    wait_caption '^Drownlight - replay$' >/dev/null || fail "no replay window"
    wait_exit 300
    quiet
    head -n -1 "$work/last.log" >"$work/last.ticks"
    ticks=$(wc -l <"$work/last.ticks")
    [ "$ticks" -gt 20 ] || fail "the playback played $ticks ticks"
    [ "$(state_of "$work/last.ticks")" = "$(head -n "$ticks" "$work/run.log" | state_of /dev/stdin)" ] ||
        fail "the playback went otherwise than the run"
    # It ended with the second game: the run's next tick shows the title again.
    [ "$(wc -l <"$work/run.log")" -gt "$ticks" ] || fail "the playback went past the game"
    ;;
signal)
    start_xvfb -noreset
    settings
    # A state log where a link stands is written in the link's place, never through it.
    echo "not ours" >"$work/elsewhere"
    ln -s "$work/elsewhere" "$work/state.log"
    start_app --record "$work/run.replay" --state-log "$work/state.log"
    to_field
    play_keys
    sleep 0.5
    kill -TERM "$app_pid"
    wait_exit 20
    # The playback ends where the run did: its last state is the log's last line.
    [ "$(cat "$work/elsewhere")" = "not ours" ] || fail "the state log was written through a link"
    [ -L "$work/state.log" ] && fail "the state log is still a link"
    plays_as_logged "$work/run.replay" "$work/state.log" 1
    [ "$(tail -n1 "$work/sim.log" | state_of /dev/stdin)" = "$(tail -n1 "$work/state.log" | state_of /dev/stdin)" ] ||
        fail "the run's end plays otherwise: $(diff <(tail -n1 "$work/state.log" | state_of /dev/stdin) <(tail -n1 "$work/sim.log" | state_of /dev/stdin) | head -c 600)"
    ;;
msgbox)
    start_xvfb -noreset
    # A first run: no settings, so the title says so in a box, left up about two seconds.
    start_app --record "$work/first.replay"
    box=
    for _ in $(seq 100); do
        box=$(xwininfo -root -children | awk '/"Drownlight": \(\)/ {print $1}' | head -n1)
        [ -n "$box" ] && xwininfo -id "$box" | grep -q IsViewable && break
        box=
        sleep 0.1
    done
    [ -n "$box" ] || fail "no message box"
    sleep 2
    timeout 5 xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key Return
    to_title
    click "$title" 380 288
    wait_exit
    # Played back: the box comes up by itself and goes by itself after about as long, and the
    # playback runs to its end with no key pressed.
    start_app --replay "$work/first.replay"
    up=0  # tenths of a second the box was seen
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        box=$(xwininfo -root -children | awk '/"Drownlight": \(\)/ {print $1}' | head -n1)
        [ -n "$box" ] && xwininfo -id "$box" 2>/dev/null | grep -q IsViewable && up=$((up + 1))
        sleep 0.1
    done
    wait_exit 50
    [ "$up" -ge 10 ] || fail "the box was up for $up tenths of a second only"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "passed: $case_name"
