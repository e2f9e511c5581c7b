#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
DROWNLIGHT_WERROR=ON scripts/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 300)

# ---- The browser build: drownlight-sim in WebAssembly under node, and the page in chromium.
scripts/test-web.sh

# ---- The Windows build: cross-built with mingw-w64, tested under Wine (the first run also builds
# SDL2 and the text libraries from Debian's sources; they are kept for the next).
scripts/test-windows.sh

# ---- Fuzzers: the settings reader, the picture and sound decoders, the scenario language and
# the replay reader and player, built with clang into build-fuzz/, each from the repository's
# seeds with a fixed random seed for a fixed number of inputs, so that a run fails only where
# any run would (scripts/fuzz.sh SECONDS explores further, by hand).
scripts/fuzz.sh --ci

# ---- Sanitizers: the whole suite again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ (about 10 minutes of building on two cores).
scripts/sanitize.sh
