# Shared by the tests that run the desktop program in a real window on a private Xvfb server.
# Sourced, not run: functions only. They use the caller's variables `program` (the program to
# start), `window_manager` (set when a window manager runs) and `audio` (the sound driver), and
# keep theirs in `work`, `xvfb_pid`, `wm_pid` and `app_pid`.
#
# A test that sources this runs in a network and a mount namespace of its own (when it may make
# them: as root, with unshare), so that its X server cannot meet another test's. X servers and
# their clients meet through abstract sockets, which belong to the network namespace, and through
# the socket files in /tmp/.X11-unix. A server started with -displayfd keeps no lock file: it
# takes the first display whose abstract socket is free, and before that it removes and replaces
# the socket file of every display it tries, another server's included. Tests running side by side
# (and a chroot's server, which shares the abstract sockets but not /tmp) could so take a socket
# file from each other's servers or reach each other's clients. In namespaces of its own every
# test has display :0 to itself.
if [ -z "${DROWNLIGHT_X_NAMESPACE:-}" ] && [ "$(id -u)" -eq 0 ] &&
    unshare --net --mount true 2>/dev/null; then
    export DROWNLIGHT_X_NAMESPACE=1
    exec unshare --net --mount --propagation private -- "$BASH" "$0" "$@"
fi
if [ "${DROWNLIGHT_X_NAMESPACE:-}" = 1 ] && [ "$(id -u)" -eq 0 ]; then
    mkdir -p /tmp/.X11-unix
    mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix ||
        { echo "FAIL: no private /tmp/.X11-unix"; exit 1; }
fi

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

# Waits until a command succeeds, polling ten times a second, for at most `seconds` of wall-clock
# time. The bounds are generous on purpose: a loaded machine may take seconds for what usually
# takes milliseconds, and a condition that arrives ends the wait at once.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Starts Xvfb with the options given and points DISPLAY at it once it answers. The server
# picks a free display itself and tells us its number.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x960x24 -nolisten tcp "$@" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    wait_for 30 test -s "$work/display" ||
        fail "Xvfb did not start: $(kill -0 "$xvfb_pid" 2>/dev/null && echo running || tail -n3 "$work/xvfb.log")"
    export DISPLAY=":$(head -n1 "$work/display")"
    wait_for 30 xwininfo_root || fail "Xvfb does not answer on $DISPLAY"
}
xwininfo_root() { xwininfo -root >/dev/null 2>&1; }

# Starts the window manager (openbox) and waits until it has taken the screen: a case that
# needs a window manager must not go on without one.
start_window_manager() {
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    wait_for 30 window_manager_running || fail "the window manager did not take the screen"
}
window_manager_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Settings as the default choices write them, so no message box waits at the start.
settings() {
    printf ' 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n' >"$work/CFG.INI"
}

# Starts the program (through the command in the array `launcher`, if any) in the work folder
# with the arguments given, its output in out.txt, with the sound driver in $audio (dummy when
# none). Its settings are the work folder's CFG.INI (unless `own_settings` is set: then the
# program finds its folder itself, and its user folder is the test's own), and the last game is
# kept in the test's own data folder, never in the user's.
start_app() {
    local named=(--settings-dir "$work")
    [ -n "${own_settings:-}" ] && named=()
    (cd "$work" && XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
        SDL_AUDIODRIVER=${audio:-dummy} exec "${launcher[@]}" "$program" "${named[@]}" "$@" \
        >"$work/out.txt" 2>&1) &
    app_pid=$!
}

# The shown window of that client size (the title 401x428, the options 493x433, the play field
# 498x376 at scale 1 on this desktop), waiting up to `seconds` (30 unless given); gives up at
# once when the program has ended.
wait_window() {
    local size=$1 seconds=${2:-30} id deadline
    deadline=$((SECONDS + seconds))
    while [ "$SECONDS" -lt "$deadline" ]; do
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

# The program ends within `tenths` of a second (100 unless given) with `status` (0 unless
# given).
wait_exit() {
    local tenths=${1:-100} expected=${2:-0} deadline
    deadline=$((SECONDS + (tenths + 9) / 10))
    while kill -0 "$app_pid" 2>/dev/null && [ "$SECONDS" -le "$deadline" ]; do
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "the program is still running"
    wait "$app_pid"
    local status=$?
    app_pid=
    [ "$status" -eq "$expected" ] || fail "the program ended with status $status"
}

# Waits for SDL's message box, shown by a helper process of the program: their ids in `box_id`
# and `box_pid`. The box has the game's caption but not the class of the game's own windows.
wait_message_box() {
    wait_for 30 message_box_shown || fail "no message box"
}
message_box_shown() {
    box_pid=$(ps -o pid= --ppid "$app_pid" | tr -d ' ')
    box_id=$(xwininfo -root -tree | awk '/"Drownlight": \(\)/ {print $1}' | head -n1)
    [ -n "$box_pid" ] && [ -n "$box_id" ] && xwininfo -id "$box_id" | grep -q IsViewable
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
    field=$(wait_window 498x376) || fail "no play field after the options' Start"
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

# A short game on the play field shown: play_keys, then keys in quick runs that land inside
# ticks, at their pumps and between them, with Pause and back.
play_a_game() {
    play_keys
    xdotool key --delay 15 Left space Up space Pause
    sleep 0.6
    xdotool key --delay 40 Pause Right space Down space Left shift
    sleep 0.5
    kill -0 "$app_pid" 2>/dev/null || fail "the program died during play"
}

# Escape ends the game, and the title screen's exit button the program.
end_game() {
    xdotool key Escape
    title=$(wait_window 401x428) || fail "Escape did not bring back the title screen"
    click "$title" 380 288  # the "x" button at (5520, 4200) twips
    wait_exit
}
