#!/usr/bin/env bash
# Start-up, memory, threads, processor and audio wake-ups of the real program beside a bare SDL2
# program (bench/minimal_sdl.c: one window of the title's size, one streaming texture, SDL's
# software renderer without framebuffer acceleration), both on one private Xvfb server per
# desktop size. Runs alternate between the two programs (which one goes first alternates too);
# every figure is the median of the runs.
#
#   bench/start_memory_harness.sh [BUILD_DIR [RUNS [SCREEN...]]]
#       (defaults: build 5 1920x1080 3840x2160)
#
# On each desktop, at the scale the game picks there (2 at 1920x1080, 4 at 3840x2160):
#   - exec to the first window mapped and to the first drawing into it (X DAMAGE events);
#   - once the title has been idle a while (its tune over, the sound device closed): resident
#     and anonymous memory, threads, and over 5 s the processor and the wake-ups of the
#     program's main thread;
#   - a game started by clicks (Start, then the options' Start), after its alert: the processor
#     over 5 s, the audio threads' wake-ups over 5 s of the game left alone (its own sounds come
#     and go, silence between) and in the quietest half second of those, over 5 s from a shield's
#     sound (Shift), the resident memory and the threads. The bare program's figure beside the game's
#     processor is the bare program drawing its whole window every 39 ms (a game's tick).
# And at the scale below (`--scale 1` and `--scale 3`): start-up and memory on the title.
#
# HARNESS_GAME names another game program to measure (an older build, for a comparison);
# HARNESS_ACCELERATED=1 adds the game drawn by SDL's OpenGL renderer (SDL_RENDER_DRIVER=opengl);
# HARNESS_SETTLE is how long the title is left before its figures are taken (default 5 s).
set -u
build=$(realpath "${1:-build}")
runs=${2:-5}
shift $(($# > 2 ? 2 : $#))
screens=("$@")
[ ${#screens[@]} -gt 0 ] || screens=(1920x1080 3840x2160)
game=${HARNESS_GAME:-$build/app/drownlight}
minimal="$build/bench/minimal_sdl"
probe="$build/bench/window_probe"
wakeups="$build/bench/thread_wakeups"
settle=${HARNESS_SETTLE:-5}
for f in "$game" "$minimal" "$probe" "$wakeups"; do
    [ -x "$f" ] || { echo "missing $f: build the project first"; exit 1; }
done
for tool in Xvfb xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh)"; exit 1; }
done

work=$(mktemp -d -t drownlight-harness.XXXXXX)
xvfb_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
export SDL_AUDIODRIVER=dummy
export XDG_DATA_HOME="$work/data"  # the last game is kept here, never in the user's folder
printf ' 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n' >"$work/CFG.INI"

start_xvfb() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/display" \
        >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    export DISPLAY=":$(head -n1 "$work/display")"
    for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done
}
stop_xvfb() {
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
}

mib() { awk -v k="^$2:" '$0 ~ k {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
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
# The game's shown window of that client size.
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
# Starts a program under the probe: sets app_pid and records its start-up times under `tag`.
start() {
    local tag=$1 map draw
    shift
    read -r app_pid map draw < <(cd "$work" && "$probe" "$@")
    record "$tag.map" "$map"
    record "$tag.draw" "$draw"
}
# Ends the program started and waits until it has gone (it is the probe's child, not ours).
finish() {
    kill "$app_pid" 2>/dev/null
    for _ in $(seq 100); do
        [ "$(awk '{print $3}' "/proc/$app_pid/stat" 2>/dev/null)" ] || break
        [ "$(awk '{print $3}' "/proc/$app_pid/stat" 2>/dev/null)" = Z ] && break
        sleep 0.05
    done
    kill -KILL "$app_pid" 2>/dev/null
    app_pid=
}
record() { echo "$2" >>"$work/$screen.$1"; }
median() {
    [ -s "$work/$screen.$1" ] || { echo "-"; return; }
    sort -g "$work/$screen.$1" |
        awk '{v[NR] = $1} END {m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m}'
}
# Memory and threads on the title, once it has settled.
title_figures() {
    local tag=$1
    sleep "$settle"
    record "$tag.rss" "$(mib "$app_pid" VmRSS)"
    record "$tag.anon" "$(mib "$app_pid" RssAnon)"
    record "$tag.threads" "$(threads "$app_pid")"
}
# The processor over 5 s, and meanwhile the wake-ups of the program's own threads (those named
# as the program: its main thread): "CPU_PERCENT WAKEUPS_PER_SECOND".
idle_figures() {
    local comm
    comm=$(cat "/proc/$app_pid/comm")
    "$wakeups" "$app_pid" 5 "$comm" >"$work/wakeups" &
    local cpu
    cpu=$(cpu_percent "$app_pid" 5)
    wait $!
    echo "$cpu $(cut -d' ' -f1 "$work/wakeups")"
}

measure_bare() {
    local cpu woken
    start "bare$1" "$minimal" "$1"
    title_figures "bare$1"
    if [ "$1" = "$scale" ]; then
        read -r cpu woken < <(idle_figures)
        record bare.idle "$cpu"
        record bare.woken "$woken"
        finish
        start bare.redraw "$minimal" "$1" 39
        sleep 1
        record bare.game "$(cpu_percent "$app_pid" 5)"
    fi
    finish
}

# The game: the title, then a game started by clicks.
measure_game() {
    local tag=${2:-game} s=$1 args=(--settings-dir "$work") rate quietest cpu woken
    [ "$s" = "$scale" ] || args+=(--scale "$s")
    start "$tag$s" "$game" "${args[@]}"
    title_figures "$tag$s"
    if [ "$s" = "$scale" ]; then
        read -r cpu woken < <(idle_figures)
        record "$tag.idle" "$cpu"
        record "$tag.woken" "$woken"
        local title options field
        title=$(find_window $((401 * s))x$((428 * s))) &&
            xdotool mousemove --window "$title" $((208 * s)) $((295 * s)) click 1
        options=$(find_window $((493 * s))x$((433 * s))) &&
            xdotool mousemove --window "$options" $((68 * s)) $((352 * s)) click 1
        if field=$(find_window $((498 * s))x$((376 * s))); then
            sleep 4  # the alert sequence
            xdotool mousemove --window "$field" 10 10
            sleep 0.5
            record "$tag.game" "$(cpu_percent "$app_pid" 5)"
            read -r rate _ quietest < <("$wakeups" "$app_pid" 5)
            record "$tag.alone" "$rate"
            record "$tag.quiet" "$quietest"
            xdotool key shift
            record "$tag.sound" "$("$wakeups" "$app_pid" 5 | cut -d' ' -f1)"
            record "$tag.gamerss" "$(mib "$app_pid" VmRSS)"
            record "$tag.gamethreads" "$(threads "$app_pid")"
        fi
    fi
    finish
}

echo "$(date -u '+%Y-%m-%d %H:%M UTC'), load at the start:$(uptime | sed 's/.*load average://')"
for screen in "${screens[@]}"; do
    # The game's scale: the tallest screen (433 game pixels) within 85% of the desktop's height.
    scale=$((${screen#*x} * 17 / 20 / 433))
    [ "$scale" -ge 1 ] || scale=1
    lower=$((scale > 1 ? scale - 1 : scale))
    start_xvfb "$screen"
    for run in $(seq "$runs"); do
        echo "$screen run $run of $runs" >&2
        if [ $((run % 2)) = 1 ]; then order=(measure_bare measure_game); else order=(measure_game measure_bare); fi
        for s in $(printf '%s\n' "$scale" "$lower" | uniq); do
            for program in "${order[@]}"; do "$program" "$s"; done
        done
        if [ "${HARNESS_ACCELERATED:-0}" = 1 ]; then SDL_RENDER_DRIVER=opengl measure_game "$scale" gl; fi
    done
    stop_xvfb
done
echo "load at the end:$(uptime | sed 's/.*load average://')"

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN {if (a != "-" && b != "-" && b > 0) printf "%.2fx", a / b; else print "-"}'
}
row() {
    local name=$1 g=$2 b=$3 unit=$4
    [ "$b" = "-" ] && printf '| %s | %s%s | - | - |' "$name" "$g" "$unit" ||
        printf '| %s | %s%s | %s%s | %s |' "$name" "$g" "$unit" "$b" "$unit" "$(ratio "$g" "$b")"
    [ "${HARNESS_ACCELERATED:-0}" = 1 ] && printf ' %s%s |' "$(median "gl$5")" "$unit"
    printf '\n'
}
for screen in "${screens[@]}"; do
    scale=$((${screen#*x} * 17 / 20 / 433))
    [ "$scale" -ge 1 ] || scale=1
    lower=$((scale > 1 ? scale - 1 : scale))
    printf '\nXvfb %s, medians of %s runs\n\n' "$screen" "$runs"
    printf '| Figure | Drownlight | Bare SDL2 | Ratio |%s\n' \
        "$([ "${HARNESS_ACCELERATED:-0}" = 1 ] && echo ' Drownlight, OpenGL renderer |')"
    printf '|---|---|---|---|%s\n' "$([ "${HARNESS_ACCELERATED:-0}" = 1 ] && echo '---|')"
    for s in $(printf '%s\n' "$scale" "$lower" | uniq); do
        row "scale $s: exec to window mapped" "$(median "game$s.map")" "$(median "bare$s.map")" " ms" "$s.map"
        row "scale $s: exec to the title drawn" "$(median "game$s.draw")" "$(median "bare$s.draw")" " ms" "$s.draw"
        row "scale $s: resident memory, title" "$(median "game$s.rss")" "$(median "bare$s.rss")" " MiB" "$s.rss"
        row "scale $s: anonymous memory, title" "$(median "game$s.anon")" "$(median "bare$s.anon")" " MiB" "$s.anon"
    done
    row "threads, idle title" "$(median "game$scale.threads")" "$(median "bare$scale.threads")" "" "$scale.threads"
    row "processor idle on the title, % of a core" "$(median game.idle)" "$(median bare.idle)" "" .idle
    row "main thread's wake-ups a second, idle title" "$(median game.woken)" "$(median bare.woken)" "" .woken
    row "processor in a game, % of a core (bare: redrawing every 39 ms)" \
        "$(median game.game)" "$(median bare.game)" "" .game
    row "audio wake-ups a second, 5 s of a game left alone" "$(median game.alone)" "-" "" .alone
    row "audio wake-ups a second, the quietest half second of those 5 s" "$(median game.quiet)" "-" "" .quiet
    row "audio wake-ups a second, 5 s from a shield's sound" "$(median game.sound)" "-" "" .sound
    row "resident memory in a game" "$(median game.gamerss)" "-" " MiB" .gamerss
    row "threads in a game" "$(median game.gamethreads)" "-" "" .gamethreads
done
