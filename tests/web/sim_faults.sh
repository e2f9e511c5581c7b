#!/usr/bin/env bash
# drownlight-sim built for the desktop and for WebAssembly, given faulty input: both must exit
# with the status in the table and write the very same standard output and standard error.
#
#   sim_faults.sh DESKTOP_SIM WASM_SIM
set -u
desktop=$(realpath "$1")
wasm=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Inputs the rows name.
mkdir "$work/folder" "$work/files"
files=$work/files
printf 'start\ndump\n' >"$files/good.scn"
head -c 70000 /dev/zero | tr '\0' 'x' >"$files/long.scn"
printf 'hello\n' >"$files/text.replay"
: >"$files/empty.replay"
printf 'DLREPLAY' >"$files/magic.replay"
printf 'DLREPLAY\001\000HEAD' >"$files/cut.replay"
printf 'DLREPLAY\007\000' >"$files/later.replay"

# status | arguments | standard input (printf form; "-" for none) | what the row is
# clang-format off
cases=(
  "2||start\nfly away\n|an unknown command"
  "2||start\ntick x\n|a bad number"
  "2||start\nprint NoSuchThing\n|an unknown name"
  "2||start\ndump\nset Nothing 3\n|a fault after output: the output before it is the same"
  "2||click OKBtn\n|a click on a screen that is not shown"
  "2||rand\n|rand without a draw"
  "2||rand 1.5\n|a draw out of range"
  "2||start\ndesktop 800 600\n|the desktop after start"
  "2||start\nset\n|set without a value"
  "2||print\n|print without a name"
  "2||start\r\nfly\r\n|a faulty line ending in CR LF"
  "2|FILES/long.scn|-|a line longer than the limit"
  "1|FILES/none.scn|-|a scenario file that is not there"
  "1|FOLDER|-|a folder given as the scenario"
  "1|FILES/good.scn FILES/good.scn|-|two scenario files"
  "2|--replay FILES/none.replay|-|a recording that is not there"
  "2|--replay FOLDER|-|a folder given as the recording"
  "2|--replay FILES/text.replay|-|a file that is no recording"
  "2|--replay FILES/empty.replay|-|an empty recording"
  "2|--replay FILES/magic.replay|-|a recording cut after its magic"
  "2|--replay FILES/cut.replay|-|a recording cut in its header"
  "2|--replay FILES/later.replay|-|a recording of a later format"
  "1|--replay FILES/text.replay --dump-at 0|-|a tick number below 1"
  "1|--replay|-|--replay without a file"
  "1|--replay FILES/text.replay --other|-|an unknown option"
)
# clang-format on

run() {  # run SIM ARGS INPUT NAME: status, output and errors in $work/NAME.*
    local sim=$1 args=$2 input=$3 name=$4
    rm -rf "$work/run" && mkdir "$work/run"
    args=${args//FILES/$files}
    args=${args//FOLDER/$work/folder}
    (
        cd "$work/run" || exit 99
        # shellcheck disable=SC2086
        if [ "$input" = - ]; then
            "$sim" $args </dev/null
        else
            # shellcheck disable=SC2059
            printf "$input" | "$sim" $args
        fi
    ) >"$work/$name.out" 2>"$work/$name.err"
    echo $? >"$work/$name.status"
}

passed=0
failed=0
for c in "${cases[@]}"; do
    IFS='|' read -r status args input what <<<"$c"
    run "$desktop" "$args" "$input" desktop
    run "$wasm" "$args" "$input" wasm
    problem=""
    [ "$(cat "$work/desktop.status")" = "$status" ] ||
        problem="the desktop runner exited $(cat "$work/desktop.status"), not $status"
    [ -s "$work/desktop.err" ] || problem="${problem:-the desktop runner said nothing}"
    for stream in status out err; do
        cmp -s "$work/desktop.$stream" "$work/wasm.$stream" ||
            problem="${problem:-the runners differ in their $stream: desktop $(head -c 200 "$work/desktop.$stream"), WebAssembly $(head -c 200 "$work/wasm.$stream")}"
    done
    if [ -n "$problem" ]; then
        echo "FAIL $what: $problem"
        failed=$((failed + 1))
    else
        echo "ok   $what: $(head -n1 "$work/desktop.err")"
        passed=$((passed + 1))
    fi
done
echo "sim faults: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
