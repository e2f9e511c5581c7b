#!/usr/bin/env bash
# scripts/fuzz.sh [SECONDS] [NAME...]
#   Builds the fuzzers into build-fuzz/ with clang (libFuzzer, AddressSanitizer,
#   UndefinedBehaviorSanitizer) and runs each for SECONDS (default 60): settings, picture, wav,
#   scenario, replay, or the NAMEs given. What they find is kept in build-fuzz/corpus/NAME and
#   carried over to the next run; a failing input is written to build-fuzz/artifacts/. Exit
#   status 1 when any fuzzer failed.
# scripts/fuzz.sh --ci [NAME...]
#   As the test suite runs them: each fuzzer from the seeds in the repository alone, with a fixed
#   random seed, for a fixed number of inputs (the table below, about 20 s each on the development
#   machine). The same inputs on every machine, however fast: what fails here fails again, and
#   what passes passes again.
# scripts/fuzz.sh --coverage [NAME...]
#   Builds them again with llvm-cov coverage into build-fuzz-cov/, runs every input of the
#   corpora once, and reports the lines covered of the files each one is for.
set -euo pipefail
cd "$(dirname "$0")/.."
# Paths handed to a fuzzer are whole: a fuzzer works in a temporary folder of its own.
top=$PWD

all=(settings picture wav scenario replay)
coverage=0
ci=0
seconds=60
if [[ ${1:-} == --coverage ]]; then
  coverage=1
  shift
elif [[ ${1:-} == --ci ]]; then
  ci=1
  shift
elif [[ ${1:-} =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
names=("${@:-${all[@]}}")
for name in "${names[@]}"; do
  [[ " ${all[*]} " == *" $name "* ]] || { echo "fuzz.sh: no fuzzer '$name' (${all[*]})" >&2; exit 2; }
done

# The inputs each fuzzer tries in a --ci run.
declare -A ci_runs=(
  [settings]=60000
  [picture]=4000000
  [wav]=4000000
  [scenario]=20000
  [replay]=80000
)
for name in "${names[@]}"; do
  [[ -n ${ci_runs[$name]:-} ]] || { echo "fuzz.sh: no --ci run count for '$name'" >&2; exit 2; }
done

# The files each fuzzer is for, whose coverage is reported.
declare -A sources=(
  [settings]="screens/settings.cpp"
  [picture]="assets/resources.cpp"
  [wav]="platform/sdl/sdl_sound.cpp platform/headless/headless_platform.cpp"
  [scenario]="app/scenario.cpp app/scenario_commands.cpp app/scenario_json.cpp app/scenario_names.cpp"
  [replay]="platform/replay/replay_file.cpp platform/replay/replay_player.cpp"
)

build=build-fuzz
flags=(-DDROWNLIGHT_FUZZ=ON)
if [[ $coverage == 1 ]]; then
  build=build-fuzz-cov
  flags+=(-DDROWNLIGHT_FUZZ_COVERAGE=ON)
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDROWNLIGHT_TESTS=OFF "${flags[@]}" >/dev/null
if ! cmake --build "$build" -j"$(nproc)" --target "${names[@]/#/fuzz_}" >"$build/build.log" 2>&1; then
  tail -n 60 "$build/build.log" >&2
  exit 1
fi

# Stop at the first report of undefined behaviour, so that the fuzzer keeps the input.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
# The settings and scenario fuzzers write a file or two for every input: into memory when the
# machine has a memory file system.
if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi

# The seeds kept in the repository; the scenario fuzzer starts from the scenario suite too.
seeds() {
  local dir=$top/build-fuzz/seeds/$1
  rm -rf "$dir"
  mkdir -p "$dir"
  cp fuzz/corpus/"$1"/* "$dir"/
  if [[ $1 == scenario ]]; then cp tests/scenarios/*.scn "$dir"/; fi
  echo "$dir"
}

if [[ $coverage == 1 ]]; then
  mkdir -p "$build/profiles"
  for name in "${names[@]}"; do
    mkdir -p build-fuzz/corpus/"$name"
    LLVM_PROFILE_FILE="$top/$build/profiles/$name.profraw" "$build/fuzz/fuzz_$name" -runs=0 \
      "$top/build-fuzz/corpus/$name" "$(seeds "$name")" 2>/dev/null
    llvm-profdata-14 merge -sparse "$build/profiles/$name.profraw" -o "$build/profiles/$name.profdata"
    echo "== $name: $(find build-fuzz/corpus/"$name" "build-fuzz/seeds/$name" -type f | wc -l) inputs"
    # Each function of the files, then the files' totals.
    cov=(-instr-profile="$build/profiles/$name.profdata" "$build/fuzz/fuzz_$name")
    # shellcheck disable=SC2086
    files=(${sources[$name]})
    llvm-cov-14 report -show-functions "${cov[@]}" "${files[@]/#/$top/}" | grep -v '^$'
    llvm-cov-14 report "${cov[@]}" "${files[@]/#/$top/}" | grep -v '^$' | tail -n +2
  done
  exit 0
fi

mkdir -p build-fuzz/artifacts
failed=()
summary=()
for name in "${names[@]}"; do
  log=build-fuzz/$name.log
  if [[ $ci == 1 ]]; then
    # A corpus of this run's own, so that nothing found on this machine before changes the run.
    corpus=$top/build-fuzz/ci-corpus/$name
    rm -rf "$corpus"
    mkdir -p "$corpus"
    limits=(-seed=1 -runs="${ci_runs[$name]}" -max_total_time=600)
    echo "== fuzz_$name for ${ci_runs[$name]} inputs"
  else
    corpus=$top/build-fuzz/corpus/$name
    mkdir -p "$corpus"
    limits=(-max_total_time="$seconds")
    echo "== fuzz_$name for ${seconds}s"
  fi
  status=0
  "$build/fuzz/fuzz_$name" "${limits[@]}" -timeout=10 -rss_limit_mb=2048 \
    -dict="$top/fuzz/dict/$name.dict" -print_final_stats=1 \
    -artifact_prefix="$top/build-fuzz/artifacts/$name-" \
    "$corpus" "$(seeds "$name")" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  edges=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  summary+=("$(printf '%-9s %10s runs %7s/s  %5s edges  %s' "$name" "${runs:-?}" "${rate:-?}" \
    "${edges:-?}" "$([[ $status == 0 ]] && echo ok || echo FAILED)")")
  if [[ $status != 0 ]]; then
    failed+=("$name")
    tail -n 60 "$log" >&2
  fi
done
printf '%s\n' "${summary[@]}"
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz.sh: ${failed[*]} failed; the inputs are in build-fuzz/artifacts/, logs in build-fuzz/" >&2
  exit 1
fi
