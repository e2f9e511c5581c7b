#!/usr/bin/env bash
# Configures and builds into build/ (the game, drownlight-sim, the tests and benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
# DROWNLIGHT_WERROR=ON (as ./test.sh and so CI set it) makes warnings errors.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DDROWNLIGHT_WERROR="${DROWNLIGHT_WERROR:-OFF}" >/dev/null
cmake --build build -j"$(nproc)"
