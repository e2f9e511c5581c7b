#!/usr/bin/env bash
# The desktop program given a recording it cannot play, or a file it cannot write: one line on
# standard error, exit status 2, before any window opens (no display is needed), and nothing
# written. Also: --version shows the rules' fingerprint, --replays lists the kept games.
#
#   desktop_files.sh PROGRAM
set -u
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export XDG_DATA_HOME="$work/data" DISPLAY=
unset WAYLAND_DISPLAY

fail() {
    echo "FAIL: $*"
    exit 1
}

# Runs the program with the arguments; expects status 2 and the one line on standard error.
expect_refused() {
    local message=$1
    shift
    "$program" "$@" >out.txt 2>err.txt
    local status=$?
    [ "$status" -eq 2 ] || fail "$*: status $status ($(cat err.txt))"
    [ "$(cat err.txt)" = "drownlight: $message" ] || fail "$*: $(cat err.txt)"
    [ "$(wc -l <err.txt)" -eq 1 ] || fail "$*: more than one line"
    [ -s out.txt ] && fail "$*: wrote to standard output"
    rm out.txt err.txt
    [ "$(ls -A)" = "$before" ] || fail "$*: wrote $(ls -A)"
}

printf 'DLREPLAY\001\000HEAD' >cut.replay
printf 'DLREPLAY\007\000' >later.replay
printf 'hello\n' >text.replay
mkdir folder.replay
before=$(ls -A)
expect_refused "cut.replay: truncated in the header section" --replay cut.replay
expect_refused \
    "later.replay: made by another version of the replay format (7; this program reads 1 to 2)" \
    --replay later.replay
expect_refused "text.replay: not a Drownlight replay" --replay text.replay
expect_refused "folder.replay: cannot open the file: it is a folder" --replay folder.replay
expect_refused "none.replay: cannot open the file: No such file or directory" --replay none.replay
expect_refused "no kept game to play in $work/data/drownlight/replays" --replay best
expect_refused "no kept game to play in $work/data/drownlight/replays" --replay last

# Files named on the command line that cannot be written: said before any window opens (with
# no display, a program that went on would say so and end with status 1).
expect_refused "cannot write missing/run.replay: No such file or directory" \
    --record missing/run.replay
expect_refused "cannot write missing/state.log: No such file or directory" \
    --state-log missing/state.log
expect_refused "cannot write folder.replay: it is a folder" --record folder.replay
expect_refused "cannot write missing/state.log: No such file or directory" \
    --replay cut.replay --state-log missing/state.log

# Options that cannot go together, or without their value.
for args in "--record a --replay b" "--replay" "--record" "--keep-last" "--keep-best -1" \
    "--keep-last 1001" "--keep-best x"; do
    # shellcheck disable=SC2086
    "$program" $args >/dev/null 2>err.txt
    status=$?
    [ "$status" -eq 2 ] || fail "$args: status $status"
    # One line saying what is wrong (the usage follows it).
    head -n1 err.txt | grep -q '^drownlight: ' || fail "$args: $(cat err.txt)"
    rm err.txt
done

# The version with the rules' fingerprint.
"$program" --version >out.txt || fail "--version failed"
grep -qE '^drownlight [0-9.]+ \(game rules [0-9a-f]{16}\)$' out.txt || fail "--version: $(cat out.txt)"

# The kept games: none yet (the folder is not made for that); without a folder to look in, an
# error.
"$program" --replays >out.txt 2>err.txt || fail "--replays failed: $(cat err.txt)"
[ "$(cat out.txt)" = "No games kept in $work/data/drownlight/replays yet." ] ||
    fail "--replays: $(cat out.txt)"
[ -e data ] && fail "--replays made the data folder"
env -u HOME -u XDG_DATA_HOME "$program" --replays >out.txt 2>err.txt
[ $? -eq 1 ] || fail "--replays without a folder: wrong status"
[ "$(cat err.txt)" = "drownlight: no kept games (neither XDG_DATA_HOME nor HOME is set)" ] ||
    fail "--replays without a folder: $(cat err.txt)"
echo "passed"
