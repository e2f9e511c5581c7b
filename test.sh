#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
DROWNLIGHT_WERROR=ON scripts/build.sh
cd build
ctest --output-on-failure -j"$(nproc)" --timeout 300
