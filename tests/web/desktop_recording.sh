#!/usr/bin/env bash
# A game recorded by the desktop program in a real window on a private Xvfb server, for the
# page's test to play: its recording and the state it logged after every tick (--state-log).
#
#   desktop_recording.sh PROGRAM OUT_DIR     (writes OUT_DIR/desktop.replay and desktop.log)
#
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -u
program=$(realpath "$1")
out=$(realpath "$2")

source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../xvfb/xvfb_lib.sh"
need_tools Xvfb xdotool xwininfo
init_work
start_xvfb -noreset

settings
start_app --record "$work/game.replay" --state-log "$work/window.log"
to_field
play_a_game
end_game
[ -s "$work/game.replay" ] || fail "no recording"
grep -q '"Weapons": 9[0-8],' "$work/window.log" || fail "the keys did not reach the game"
cp "$work/game.replay" "$out/desktop.replay"
cp "$work/window.log" "$out/desktop.log"
echo "recorded: $(wc -l <"$out/desktop.log") states, $(wc -c <"$out/desktop.replay") bytes"
