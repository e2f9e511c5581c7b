#!/usr/bin/env bash
# Takes the README's screenshots (docs/screenshots/*.png) from the desktop program on a private
# Xvfb server at scale 1: the title screen, the options screen and the play field at level 1.
# Needs Xvfb, xdotool, xwininfo and ImageMagick's import (Debian: imagemagick).
#
#   scripts/screenshots.sh [PROGRAM]      PROGRAM defaults to build/app/drownlight
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$root/build/app/drownlight}")
out=$root/docs/screenshots
work=$(mktemp -d)
xvfb_pid= app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A 1024x768 desktop: the game chooses scale 1 there.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"

printf ' 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n' >"$work/CFG.INI"
(cd "$work" && SDL_AUDIODRIVER=dummy exec "$program" --settings-dir "$work" >/dev/null 2>&1) &
app_pid=$!

# The shown game window of that client size.
wait_window() {
    for _ in $(seq 100); do
        for id in $(xdotool search --onlyvisible --name '^Drownlight$' 2>/dev/null); do
            if xwininfo -id "$id" | grep -q "geometry $1+"; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    echo "no window of size $1" >&2
    return 1
}
shoot() {
    sleep 0.5  # let it paint
    import -silent -window "$1" -strip "png:$out/$2.png"
    echo "wrote docs/screenshots/$2.png"
}

title=$(wait_window 401x428)
xdotool mousemove --window "$title" 30 400  # the pointer away from the buttons
shoot "$title" title
xdotool mousemove --window "$title" 208 295 click 1  # Start
options=$(wait_window 493x433)
xdotool mousemove --window "$options" 480 420
shoot "$options" options
xdotool mousemove --window "$options" 68 352 click 1  # Start; the alert takes three seconds
field=$(wait_window 498x376)
shoot "$field" playfield
