#!/usr/bin/env bash
# The Windows build's tests, under Wine (Debian's wine64) on a private Xvfb server with openbox.
# Builds it first (scripts/build-windows.sh, warnings as errors), then:
#
#  - the system pieces' tests (system_tests.exe: UTF-8 file names, files replaced whole);
#  - every scenario file through drownlight-sim.exe, byte for byte against the .expected files
#    (one also from standard input and from a file named beyond ASCII);
#  - the title window of drownlight.exe, pixel for pixel against the Linux program's;
#  - a game played with real keys in drownlight.exe: it runs, pauses when another window takes
#    the focus, saves its settings in the folder it was given (a name beyond ASCII) and records
#    the game; the Linux drownlight-sim replays that recording with the same state at every tick;
#  - a game recorded by the Linux program, replayed by drownlight-sim.exe and by drownlight.exe
#    in its window with the same state at every tick;
#  - the timer loop's mean period at the normal and at the fastest speed, within 0.5 ms of the
#    step;
#  - the installer: it installs silently (/S) for the user alone, the game starts from the
#    installed folder, the uninstaller removes everything.
#
# Every run has a Wine prefix of its own in a temporary folder. The Linux programs come from
# DROWNLIGHT_HOST_BUILD (build/ unless given; configured and built when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
root=$PWD
linux=${DROWNLIGHT_HOST_BUILD:-build}
# The builds reach Debian's archive: they run before the window tests move into namespaces of
# their own (xvfb_lib.sh starts this script again there, and the builds are not repeated).
if [ -z "${DROWNLIGHT_X_NAMESPACE:-}" ]; then
    [ -f "$linux/CMakeCache.txt" ] || DROWNLIGHT_WERROR=ON scripts/build.sh
    DROWNLIGHT_WERROR=ON DROWNLIGHT_HOST_BUILD=$(realpath "$linux") scripts/build-windows.sh
    cmake --build "$linux" -j"$(nproc)" --target drownlight drownlight-sim >/dev/null
    echo "test-windows: built in $((SECONDS - started)) s"
fi
linux=$(realpath "$linux")
bin=$root/build-windows/exe/bin
setup=$(ls "$root"/build-windows/drownlight-*-windows-x64-setup.exe)

# With wine64 alone, its program sits in Wine's library folder.
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

source tests/xvfb/xvfb_lib.sh
# From here on, as in the other window tests, every check says itself when it fails (xdotool and
# friends fail harmlessly now and then).
set +e
need_tools Xvfb xdotool xwininfo xwd xmessage openbox "$wine"
init_work
# Wine's processes end with the test, and its prefix with the work folder.
trap '"$wineserver" -k >/dev/null 2>&1; cleanup' EXIT
export WINEPREFIX=$work/prefix WINEDEBUG=-all
# No .NET or browser engine to install; no menu files written into the user's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
start_xvfb -noreset
start_window_manager  # without one, Wine stalls for seconds hiding a window
mkdir "$WINEPREFIX"
"$wineserver" -p 60  # one server for the whole run, not one for each program
"$wine" wineboot --init >/dev/null 2>&1 || fail "Wine could not make its prefix"
echo "test-windows: Wine ready after $((SECONDS - started)) s"

# ---- The system pieces' own tests (UTF-8 file names, files replaced whole).
"$wine" "$bin/system_tests.exe" >"$work/system_tests.txt" 2>&1 ||
    fail "system_tests.exe: $(tail -n 30 "$work/system_tests.txt")"
echo "windows system tests: $(grep -E '^\[  PASSED  \]' "$work/system_tests.txt")"

# ---- Scenarios.
printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$wine" "$bin/drownlight-sim.exe" >"$work/sim-exe"
chmod +x "$work/sim-exe"
failed=0
count=0
for scenario in tests/scenarios/*.scn; do
    count=$((count + 1))
    if ! bash tests/scenarios/run.sh "$work/sim-exe" "$scenario"; then
        echo "windows scenario failed: $scenario" >&2
        failed=$((failed + 1))
    fi
done
# Standard input is read as it is too (a CR at a line's end belongs to the line).
mkdir "$work/stdin"
(cd "$work/stdin" && "$work/sim-exe" <"$root/tests/scenarios/pause.scn" >out.txt) &&
    cmp -s "$work/stdin/out.txt" tests/scenarios/pause.expected ||
    { echo "windows scenario from standard input failed" >&2; failed=$((failed + 1)); }
# A scenario file named beyond ASCII.
cp tests/scenarios/pause.scn "$work/scénario Ω.scn"
(cd "$work/stdin" && "$work/sim-exe" "$work/scénario Ω.scn" >named.txt) &&
    cmp -s "$work/stdin/named.txt" tests/scenarios/pause.expected ||
    { echo "windows scenario named beyond ASCII failed" >&2; failed=$((failed + 1)); }
# The runner's spool files go when it ends.
temporary=$("$wine" winepath -u "$("$wine" cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')" 2>/dev/null)
left=$(find "$temporary" -name 'drownlight-sim-*' 2>/dev/null | wc -l)
[ "$left" -eq 0 ] || { echo "drownlight-sim.exe left $left spool files in $temporary" >&2; failed=$((failed + 1)); }
echo "windows scenarios: $((count - failed)) of $count passed (and from standard input, and from a file named beyond ASCII)"
[ "$failed" -eq 0 ] || exit 1

# ---- The programs in their windows. `program` starts drownlight.exe through Wine, or the Linux
# program; start_app (xvfb_lib.sh) runs it in the work folder.
printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$wine" "$bin/drownlight.exe" >"$work/drownlight-exe"
chmod +x "$work/drownlight-exe"
exe=$work/drownlight-exe
program=$exe

# The pixels of a window's content (xwd's picture without its header), once two pictures a
# few tenths of a second apart agree.
pixels() {
    local id=$1 file=$2 header colours
    for _ in $(seq 20); do
        xwd -silent -id "$id" >"$file.xwd"
        header=$(od -An -tu4 --endian=big -N4 "$file.xwd" | tr -d ' ')
        colours=$(od -An -tu4 --endian=big -j76 -N4 "$file.xwd" | tr -d ' ')
        tail -c +$((header + colours * 12 + 1)) "$file.xwd" >"$file.new"
        cmp -s "$file.new" "$file" 2>/dev/null && return 0
        mv "$file.new" "$file"
        sleep 0.3
    done
    fail "the window $id never stood still"
}
# How many 32-bit pixels of two pictures differ.
differing_pixels() {
    cmp -l "$1" "$2" | awk '{ i = int(($1 - 1) / 4); if (!(i in p)) { p[i] = 1; n++ } }
                            END { print n + 0 }'
}
# The state after every tick, without the clock and the lists the window keeps none of.
state_of() {
    sed -E 's/^\{"Clock": [0-9]+, //; s/, "Sounds": .*$//' "$1"
}
# Plays a recording back in the program's window, with its state log; up to a minute.
replay_in_window() {
    start_app --replay "$1" --state-log "$2"
    for _ in $(seq 600); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    wait_exit 1
}

# The title screen, drawn by each program alone, pixel for pixel.
settings
for side in linux exe; do
    program=$exe
    [ "$side" = linux ] && program=$linux/app/drownlight
    start_app
    to_title
    pixels "$title" "$work/title-$side"
    click "$title" 380 288
    wait_exit 100
done
differ=$(differing_pixels "$work/title-linux" "$work/title-exe")
[ "$differ" -eq 0 ] || fail "the title window differs from the Linux one in $differ pixels"
echo "windows title: drawn as on Linux"

# A game in drownlight.exe, its settings in a folder of its own with a name beyond ASCII. The
# settings there are written in another form than the game's, so their rewrite shows.
program=$exe
folder="$work/réglages Ω"
mkdir "$folder"
printf '2,0,0,0,0,0' >"$folder/CFG.INI"
rm -f "$work/CFG.INI"
start_app --settings-dir "$folder" --record "$work/exe game.replay" --state-log "$work/exe.log"
to_field
play_a_game
# Another program's window takes the focus: the game pauses, and P resumes it.
xmessage -geometry +700+600 "another program" &
other=$!
other_id=
for _ in $(seq 50); do
    other_id=$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -n1)
    [ -n "$other_id" ] && break
    sleep 0.1
done
[ -n "$other_id" ] || fail "no other window"
xdotool windowactivate --sync "$other_id" 2>/dev/null || xdotool windowfocus --sync "$other_id"
sleep 0.5
pixels "$field" "$work/paused-a"
sleep 1
pixels "$field" "$work/paused-b"
cmp -s "$work/paused-a" "$work/paused-b" || fail "the game runs on with another window in front"
kill "$other"
xdotool windowactivate --sync "$field" 2>/dev/null || xdotool windowfocus --sync "$field"
xdotool key p
sleep 0.5
xwd -silent -id "$field" | md5sum >"$work/running-a"
sleep 0.5
xwd -silent -id "$field" | md5sum >"$work/running-b"
cmp -s "$work/running-a" "$work/running-b" && fail "P did not resume the game"
end_game
[ "$(cat "$folder/CFG.INI")" = "$(printf ' 2 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n')" ] ||
    fail "the settings were not saved in $folder: $(od -c "$folder/CFG.INI" | head -n3)"
[ ! -e "$folder/CFG.INI.tmp" ] || fail "the settings' temporary was left behind"
[ ! -e "$work/CFG.INI" ] || fail "the settings were also saved in the working folder"
state_of "$work/exe.log" >"$work/exe.state"
[ "$(wc -l <"$work/exe.state")" -gt 20 ] || fail "too few ticks were played"
grep -q '"Weapons": 9[0-8],' "$work/exe.state" || fail "the keys did not reach the game"
(cd "$work" && "$linux/app/drownlight-sim" --replay "exe game.replay" --dump-each-tick \
    >linux-sim.log 2>linux-sim.err) ||
    fail "the Linux drownlight-sim could not play the recording: $(cat "$work/linux-sim.err")"
state_of "$work/linux-sim.log" >"$work/linux-sim.state"
cmp -s "$work/exe.state" "$work/linux-sim.state" ||
    fail "the Linux playback differs: $(diff "$work/exe.state" "$work/linux-sim.state" | head -c 600)"
echo "windows game: played with keys, paused by the focus, settings saved, replayed on Linux"

# A game recorded on Linux, played back by both Windows programs.
program=$linux/app/drownlight
settings
start_app --record "$work/linux.replay" --state-log "$work/linux.log"
to_field
play_a_game
end_game
state_of "$work/linux.log" >"$work/linux.state"
(cd "$work" && "$work/sim-exe" --replay linux.replay --dump-each-tick >exe-sim.log 2>exe-sim.err) ||
    fail "drownlight-sim.exe could not play the recording: $(cat "$work/exe-sim.err")"
state_of "$work/exe-sim.log" >"$work/exe-sim.state"
cmp -s "$work/linux.state" "$work/exe-sim.state" ||
    fail "drownlight-sim.exe's playback differs: $(diff "$work/linux.state" "$work/exe-sim.state" | head -c 600)"
program=$exe
replay_in_window "$work/linux.replay" "$work/exe-replay.log"
state_of "$work/exe-replay.log" >"$work/exe-replay.state"
cmp -s "$work/linux.state" "$work/exe-replay.state" ||
    fail "drownlight.exe's playback differs: $(diff "$work/linux.state" "$work/exe-replay.state" | head -c 600)"
echo "windows replays: a Linux recording played by drownlight-sim.exe and drownlight.exe"

# ---- The timer loop: its mean period at the normal (39 ms) and the fastest (25 ms) speed.
# A tick the machine's load delays past the next deadline starts the count afresh, which
# lengthens the mean: a busy moment gets two more tries, a timer that keeps the wrong time fails
# all three.
within_half_ms() {
    awk -v m="$1" -v s="$2" 'BEGIN { exit !(m != "" && m - s < 0.5 && s - m < 0.5) }'
}
# A first run in a fresh prefix pays for Wine's first window and fonts inside its ticks: it
# only warms up.
SDL_AUDIODRIVER=dummy "$wine" "$bin/timer_loop_harness.exe" 1 39 >/dev/null 2>&1
for step in 39 25; do
    for attempt in 1 2 3; do
        SDL_AUDIODRIVER=dummy "$wine" "$bin/timer_loop_harness.exe" 4 "$step" >"$work/timer.txt" 2>&1 ||
            fail "the timer harness failed: $(cat "$work/timer.txt")"
        mean=$(awk '/^mean period/ {print $3}' "$work/timer.txt")
        within_half_ms "$mean" "$step" && break
        echo "windows timer: mean period ${mean:-unknown} ms at a $step ms step (load $(cut -d' ' -f1 /proc/loadavg)), again"
    done
    within_half_ms "$mean" "$step" ||
        fail "the timer's mean period at $step ms is ${mean:-unknown} ms: $(cat "$work/timer.txt")"
    echo "windows timer: mean period $mean ms at a $step ms step"
done

# ---- The installer, silently, for this user alone.
windows_path() {
    "$wine" winepath -u "$1" 2>/dev/null
}
local_app_data=$("$wine" cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
app_data=$("$wine" cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
installed=$(windows_path "$local_app_data\\Programs\\Drownlight")
shortcut=$(windows_path "$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\Drownlight.lnk")
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Drownlight'
"$wine" "$setup" /S >/dev/null 2>&1 || fail "the installer failed"
for file in drownlight.exe drownlight-sim.exe SDL2.dll README.txt uninstall.exe \
    licences/SDL2.txt licences/FreeType.txt licences/HarfBuzz.txt licences/Liberation-fonts.txt; do
    [ -f "$installed/$file" ] || fail "the installer did not put $file in $installed"
done
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
"$wine" reg query "$key" /v UninstallString >/dev/null 2>&1 || fail "no uninstall entry"
# Started from the installed folder as the shortcut does; its settings are kept there.
program=$installed/drownlight.exe
printf '#!/bin/sh\ncd "%s" && exec "%s" "%s" "$@"\n' "$installed" "$wine" "$program" \
    >"$work/installed-exe"
chmod +x "$work/installed-exe"
program=$work/installed-exe
printf '1,0,0,0,0,0' >"$installed/CFG.INI"  # rewritten in the game's own form by Start
own_settings=1  # no --settings-dir: the game keeps them beside itself, where the player may write
start_app
to_options
click "$options" 68 352  # Start saves the settings beside the program
field=$(wait_window 498x376 15) || fail "the installed game did not start a game"
end_game
[ "$(cat "$installed/CFG.INI")" = "$(printf ' 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n')" ] ||
    fail "the installed game did not save its settings beside itself"
# Its game is kept in the user's local application data.
kept=("$(windows_path "$local_app_data\\Drownlight\\replays")"/*.replay)
[ ${#kept[@]} -eq 1 ] && [ -s "${kept[0]}" ] ||
    fail "the game was not kept in %LOCALAPPDATA%\\Drownlight\\replays"
"$wine" "$installed/uninstall.exe" /S >/dev/null 2>&1 || fail "the uninstaller failed"
# The uninstaller runs on from a copy of itself in the temporary folder.
for _ in $(seq 300); do
    [ -e "$installed" ] || break
    sleep 0.1
done
[ ! -e "$installed" ] || fail "the uninstaller left $(cd "$installed" && find . | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu shortcut"
"$wine" reg query "$key" >/dev/null 2>&1 && fail "the uninstaller left its registry entry"
own_settings=
echo "windows installer: installed, started, saved its settings, uninstalled"

echo "test-windows: passed in $((SECONDS - started)) s"
