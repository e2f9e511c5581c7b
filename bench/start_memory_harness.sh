#!/usr/bin/env bash
# Start-up, memory and processor figures of the real program beside a bare SDL2 window, on a
# private Xvfb desktop (1920x1080 unless HARNESS_SCREEN says otherwise, such as 3840x2160; the
# game picks its scale from it). Runs alternate between the programs; the figures are medians.
#
#   bench/start_memory_harness.sh [BUILD_DIR] [RUNS]        (defaults: build 5)
#
# For each program: exec to its first window mapped and to its first drawing (X DAMAGE), the
# resident memory and threads on the title screen, the processor while idle there, and, for the
# game, the resident memory and the processor during a game started by clicks. The bare window
# also redraws itself whole every 39 ms (a game's tick) for a processor figure to compare with.
# HARNESS_ACCELERATED=1 adds the game drawn by SDL's OpenGL renderer (SDL_RENDER_DRIVER=opengl).
set -u
build=$(realpath "${1:-build}")
runs=${2:-5}
game="$build/app/drownlight"
minimal="$build/bench/minimal_sdl"
probe="$build/bench/window_probe"
for f in "$game" "$minimal" "$probe"; do
    [ -x "$f" ] || { echo "missing $f: build the project first"; exit 1; }
done
for tool in Xvfb xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh)"; exit 1; }
done

work=$(mktemp -d -t drownlight-harness.XXXXXX)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
screen=${HARNESS_SCREEN:-1920x1080}
# The game's scale: the tallest screen (433 game pixels) within 85% of the desktop's height.
scale=$(( ${screen#*x} * 17 / 20 / 433 ))
[ "$scale" -ge 1 ] || scale=1
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$work/display" \
    >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done
export SDL_AUDIODRIVER=dummy
printf ' 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n' >"$work/CFG.INI"

rss_mib() { awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
threads() { awk '/^Threads/ {print $2}' "/proc/$1/status"; }
# Processor time of each thread of a process: "thread nanoseconds" lines.
cpu_ns() { for t in /proc/"$1"/task/*; do echo "${t##*/} $(cut -d' ' -f1 "$t/schedstat" 2>/dev/null)"; done; }
# Share of one core used over `seconds`, in percent: the threads alive at the end, each from
# where it stood at the start (or from nothing, if it started meanwhile).
cpu_percent() {
    local pid=$1 seconds=$2
    cpu_ns "$pid" >"$work/cpu.before"
    sleep "$seconds"
    cpu_ns "$pid" >"$work/cpu.after"
    awk -v s="$seconds" 'NR == FNR {a[$1] = $2; next} $2 != "" {d += $2 - a[$1]}
        END {printf "%.2f", d / (s * 1e7)}' "$work/cpu.before" "$work/cpu.after"
}
# The shown window of that client size.
find_window() {
    local size=$1 id
    for _ in $(seq 100); do
        for id in $(xdotool search --onlyvisible --name '^Drownlight$' 2>/dev/null); do
            xwininfo -id "$id" 2>/dev/null | grep -q "geometry ${size}+" && { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    return 1
}
record() { echo "$2" >>"$work/$1"; }
median() {
    [ -s "$work/$1" ] || { echo "-"; return; }
    sort -g "$work/$1" | awk '{v[NR] = $1} END {m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m}'
}

measure_minimal() {
    read -r pid map draw < <(cd "$work" && "$probe" "$minimal" "$scale")
    record min.map "$map"
    record min.draw "$draw"
    sleep 2
    record min.idle "$(cpu_percent "$pid" 5)"
    record min.rss "$(rss_mib "$pid")"
    record min.threads "$(threads "$pid")"
    kill "$pid"
    read -r pid map draw < <(cd "$work" && "$probe" "$minimal" "$scale" 39)
    sleep 1
    record min.redraw "$(cpu_percent "$pid" 5)"
    kill "$pid"
}

# The game: the title screen, then a game started by clicks (Start, then the options' Start).
measure_game() {
    local tag=$1
    read -r pid map draw < <(cd "$work" && "$probe" "$game" --settings-dir "$work")
    record "$tag.map" "$map"
    record "$tag.draw" "$draw"
    # The title's opening sound plays meanwhile; the figures are taken once it is over.
    sleep 2
    record "$tag.idle" "$(cpu_percent "$pid" 5)"
    record "$tag.rss" "$(rss_mib "$pid")"
    record "$tag.threads" "$(threads "$pid")"
    local title options field s=$scale
    title=$(find_window $((401 * s))x$((428 * s))) &&
        xdotool mousemove --window "$title" $((208 * s)) $((295 * s)) click 1
    options=$(find_window $((493 * s))x$((433 * s))) &&
        xdotool mousemove --window "$options" $((68 * s)) $((352 * s)) click 1
    if field=$(find_window $((498 * s))x$((376 * s))); then
        sleep 4  # the alert sequence
        xdotool mousemove --window "$field" 10 10
        record "$tag.game" "$(cpu_percent "$pid" 5)"
        record "$tag.gamerss" "$(rss_mib "$pid")"
        record "$tag.gamethreads" "$(threads "$pid")"
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null
}

for run in $(seq "$runs"); do
    echo "run $run of $runs" >&2
    measure_minimal
    measure_game sw
    [ "${HARNESS_ACCELERATED:-0}" = 1 ] && SDL_RENDER_DRIVER=opengl measure_game gl
done

printf '\nMedians of %s runs, Xvfb %s, scale %s\n\n' "$runs" "$screen" "$scale"
printf '| Figure | Drownlight | Minimal SDL2 | Ratio |%s\n' \
    "$([ "${HARNESS_ACCELERATED:-0}" = 1 ] && echo ' Drownlight, OpenGL renderer |')"
printf '|---|---|---|---|%s\n' "$([ "${HARNESS_ACCELERATED:-0}" = 1 ] && echo '---|')"
row() {
    local name=$1 sw=$2 min=$3 unit=$4 ratio="-" gl=""
    [ "$min" != "-" ] && [ "$sw" != "-" ] &&
        ratio=$(awk -v a="$sw" -v b="$min" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}')
    [ "${HARNESS_ACCELERATED:-0}" = 1 ] && gl=" $(median "gl.${5:-x}") $unit |"
    printf '| %s | %s %s | %s %s | %s |%s\n' "$name" "$sw" "$unit" "$min" "$unit" "$ratio" "$gl"
}
row "exec to window mapped" "$(median sw.map)" "$(median min.map)" ms map
row "exec to first drawing (title)" "$(median sw.draw)" "$(median min.draw)" ms draw
row "resident memory, title" "$(median sw.rss)" "$(median min.rss)" MiB rss
row "resident memory, in a game" "$(median sw.gamerss)" "-" MiB gamerss
row "threads, title / game" "$(median sw.threads) / $(median sw.gamethreads)" "$(median min.threads)" "" threads
row "CPU idle on the title, % of a core" "$(median sw.idle)" "$(median min.idle)" "" idle
row "CPU during a game (minimal: redraw every 39 ms)" "$(median sw.game)" "$(median min.redraw)" "" game
