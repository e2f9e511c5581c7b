#!/usr/bin/env bash
# run.sh SIM SCENARIO.scn [--candidate]
# Runs the scenario with drownlight-sim in a fresh, empty working folder. Without --candidate:
# passes when the run exits 0 and its output equals SCENARIO.expected byte for byte. With
# --candidate: writes the output to standard output, to be checked by hand before it becomes
# the .expected file.
set -euo pipefail

if [[ $# -lt 2 || $# -gt 3 || ( $# -eq 3 && $3 != --candidate ) ]]; then
  echo "usage: run.sh SIM SCENARIO.scn [--candidate]" >&2
  exit 2
fi
sim=$(realpath "$1")
scenario=$(realpath "$2")
expected=${scenario%.scn}.expected

# The run's own folder stays empty but for what the game itself writes there (CFG.INI).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/run"
actual=$work/stdout

status=0
(cd "$work/run" && "$sim" "$scenario") >"$actual" || status=$?

if [[ ${3:-} == --candidate ]]; then
  cat "$actual"
  exit "$status"
fi

if [[ $status -ne 0 ]]; then
  echo "drownlight-sim exited with status $status" >&2
  exit 1
fi
if [[ ! -f $expected ]]; then
  echo "no $expected; this run printed:" >&2
  cat "$actual" >&2
  exit 1
fi
if ! cmp -s "$expected" "$actual"; then
  echo "output differs from $(basename "$expected") (- expected, + actual):" >&2
  diff -u "$expected" "$actual" >&2 || true
  exit 1
fi
