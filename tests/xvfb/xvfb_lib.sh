# Shared by the tests that run the desktop program in a real window on a private Xvfb server.
# Sourced, not run: functions only. They use the caller's variables `program` (the program to
# start), `window_manager` (set when a window manager runs) and `audio` (the sound driver), and
# keep theirs in `work`, `xvfb_pid`, `wm_pid` and `app_pid`.

# Exits 77 (skipped) when one of the tools is not installed.
need_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "skipped: $tool is not installed"
            exit 77
        fi
    done
}

# A fresh work folder, removed with everything started in it when the test ends.
init_work() {
    work=$(mktemp -d)
    xvfb_pid=
    wm_pid=
    app_pid=
    title=
    options=
    field=
    launcher=()
    trap cleanup EXIT
}

# Stops what is still running (the program at once) and removes the work folder.
cleanup() {
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}

# Ends the test as failed, with the program's output.
fail() {
    echo "FAIL: $*"
    echo "--- program output:"
    cat "$work/out.txt" 2>/dev/null
    exit 1
}

# Starts Xvfb with the options given and points DISPLAY at it once it answers. The server
# picks a free display itself and tells us its number.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x960x24 -nolisten tcp "$@" 3>"$work/display" >/dev/null 2>&1 &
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
}

# Starts the window manager (openbox) and waits until it has taken the screen.
start_window_manager() {
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
}

# Settings as the default choices write them, so no message box waits at the start.
settings() {
    printf ' 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n' >"$work/CFG.INI"
}

# Starts the program (through the command in the array `launcher`, if any) in the work folder
# with the arguments given, its output in out.txt, with
# the sound driver in $audio (dummy when none). Its settings are the work folder's CFG.INI
# (unless `own_settings` is set: then the program finds its folder itself, and its user folder
# is the test's own), and the last game is kept in the test's own data folder, never in the
# user's.
start_app() {
    local named=(--settings-dir "$work")
    [ -n "${own_settings:-}" ] && named=()
    (cd "$work" && XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
        SDL_AUDIODRIVER=${audio:-dummy} exec "${launcher[@]}" "$program" "${named[@]}" "$@" \
        >"$work/out.txt" 2>&1) &
    app_pid=$!
}

# The shown window of that client size (the title 401x428, the options 493x433, the play field
# 498x376 at scale 1 on this desktop), waiting up to `seconds`.
wait_window() {
    local size=$1 seconds=${2:-10} id
    for _ in $(seq $((seconds * 10))); do
        for id in $(xdotool search --onlyvisible --name '^Drownlight$' 2>/dev/null); do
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

# A click at game pixel (x, y) of a window.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# The program ends within `tenths` of a second with `status` (0 unless given).
wait_exit() {
    local tenths=${1:-50} expected=${2:-0}
    for _ in $(seq "$tenths"); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "the program is still running"
    wait "$app_pid"
    local status=$?
    app_pid=
    [ "$status" -eq "$expected" ] || fail "the program ended with status $status"
}

# The title window is shown, with its caption; its id in `title`.
to_title() {
    title=$(wait_window 401x428) || fail "no title window"
    xwininfo -id "$title" | grep -q '"Drownlight"' || fail "the title window's caption"
}
# Start on the title screen shows the options; their window's id in `options`.
to_options() {
    to_title
    click "$title" 208 295  # Start
    options=$(wait_window 493x433) || fail "no options window after Start"
}
# Start on the options screen begins a game; the play field's window id in `field`.
to_field() {
    to_options
    click "$options" 68 352  # Start on the options screen, at (240, 5100) twips
    # The alert sequence takes about three seconds.
    field=$(wait_window 498x376 10) || fail "no play field after the options' Start"
}

# Start parks the pointer beside the play field: at its client pixel (520, 347). Under a window
# manager the pointer lands off by the frame's title bar: not checked there.
expect_pointer_parked() {
    local X Y fx fy
    eval "$(xdotool getmouselocation --shell)"
    read -r fx fy < <(xwininfo -id "$field" |
        awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
    [ -n "${window_manager:-}" ] || { [ "$X" -eq $((fx + 520)) ] && [ "$Y" -eq $((fy + 347)) ]; } ||
        fail "pointer at $X,$Y; the play field is at $fx,$fy"
}

# A few moves and shots on the focused play field, with the pointer over it.
play_keys() {
    timeout 5 xdotool windowfocus --sync "$field" 2>/dev/null
    xdotool mousemove --window "$field" 100 100
    xdotool key --delay 60 Left Up space Right Down shift
}
