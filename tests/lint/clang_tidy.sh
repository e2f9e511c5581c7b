#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the program's own sources (not the tests,
# not the build-time generators), from the build's compile_commands.json. Any finding fails.
# Usage: clang_tidy.sh <source root> <build dir>
set -euo pipefail
source_root=$1
build=$2
cd "$source_root"
files=$(git ls-files 2>/dev/null -- 'app/*.cpp' 'game/*.cpp' 'screens/*.cpp' 'input/*.cpp' \
          'sound/*.cpp' 'platform/*.cpp' 'assets/*.cpp' ||
        find app game screens input sound platform assets -maxdepth 2 -name '*.cpp' -not -path 'assets/gen/*')
jobs=$(nproc)
# shellcheck disable=SC2086
run-clang-tidy -quiet -p "$build" -j "$jobs" $(printf '%s$ ' $files) 2>&1 |
    grep -v '^\(Running\|[0-9]* warnings\? generated\|Suppressed\|Use -header-filter\|Enabled checks\)' |
    tee "$build/clang-tidy.log" >/dev/null
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ] || grep -q 'warning:\|error:' "$build/clang-tidy.log"; then
    cat "$build/clang-tidy.log"
    exit 1
fi
echo "clang-tidy: clean"
