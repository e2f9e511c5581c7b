#!/usr/bin/env bash
# The desktop program given a recording it cannot play: one line on standard error, exit status
# 2, before any window opens (no display is needed), and nothing written.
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

printf 'DLREPLAY\001\000HEAD' >cut.replay
printf 'DLREPLAY\007\000' >later.replay
printf 'hello\n' >text.replay
mkdir folder.replay
cases=(
    "cut.replay|truncated in the header section"
    "later.replay|made by another version of the replay format (7; this program reads 1)"
    "text.replay|not a Drownlight replay"
    "folder.replay|cannot open the file"
    "none.replay|cannot open the file"
)
before=$(ls -A)
for c in "${cases[@]}"; do
    file=${c%%|*}
    message=${c#*|}
    "$program" --replay "$file" >out.txt 2>err.txt
    status=$?
    [ "$status" -eq 2 ] || fail "$file: status $status"
    [ "$(cat err.txt)" = "drownlight: $file: $message" ] || fail "$file: $(cat err.txt)"
    [ "$(wc -l <err.txt)" -eq 1 ] || fail "$file: more than one line"
    [ -s out.txt ] && fail "$file: wrote to standard output"
    rm out.txt err.txt
    [ "$(ls -A)" = "$before" ] || fail "$file: wrote $(ls -A)"
done

# Options that cannot go together, or without their file.
for args in "--record a --replay b" "--replay" "--record"; do
    # shellcheck disable=SC2086
    "$program" $args >/dev/null 2>err.txt
    status=$?
    [ "$status" -eq 2 ] || fail "$args: status $status"
    # One line saying what is wrong (the usage follows it).
    head -n1 err.txt | grep -q '^drownlight: ' || fail "$args: $(cat err.txt)"
    rm err.txt
done
echo "passed"
