#!/usr/bin/env bash
# The browser build's tests: builds it (scripts/build-web.sh) and checks that drownlight.wasm
# stays under 1.5 MB gzipped; runs every scenario file through drownlight-sim built to
# WebAssembly under node (the output must equal the desktop's .expected files byte for byte);
# gives both runners faulty input (tests/web/sim_faults.sh); records a game in the desktop
# program's window (tests/web/desktop_recording.sh); then drives the page in headless chromium
# (tests/web/page_test.mjs), which also plays that recording and has the desktop's runner play
# the page's own.
set -euo pipefail
cd "$(dirname "$0")/.."
host=${DROWNLIGHT_HOST_BUILD:-build}
DROWNLIGHT_HOST_BUILD=$host scripts/build-web.sh
export NODE_PATH=/usr/share/nodejs

gzipped=$(stat -c %s build-web/page/drownlight.wasm.gz)
echo "drownlight.wasm: $(stat -c %s build-web/page/drownlight.wasm) bytes, $gzipped gzipped," \
  "$(stat -c %s build-web/page/drownlight.wasm.br) as Brotli"
[ "$gzipped" -lt 1500000 ] || { echo "drownlight.wasm is 1.5 MB or more gzipped" >&2; exit 1; }

failed=0
count=0
for scenario in tests/scenarios/*.scn; do
  count=$((count + 1))
  if ! bash tests/scenarios/run.sh build-web/wasm/drownlight-sim-node "$scenario"; then
    echo "web scenario failed: $scenario" >&2
    failed=$((failed + 1))
  fi
done
echo "web scenarios: $((count - failed)) of $count passed"
[ "$failed" -eq 0 ] || exit 1

# Faulty input: both runners exit alike and say the same.
bash tests/web/sim_faults.sh "$host/app/drownlight-sim" build-web/wasm/drownlight-sim-node

# A game recorded by the desktop program, for the page to play (skipped without Xvfb).
recorded=$(mktemp -d)
trap 'rm -rf "$recorded"' EXIT
recording=$recorded
status=0
bash tests/web/desktop_recording.sh "$host/app/drownlight" "$recorded" || status=$?
if [ "$status" -eq 77 ]; then
  recording=""
elif [ "$status" -ne 0 ]; then
  exit "$status"
fi

# The page in headless chromium, driven by puppeteer-core (the version in package-lock.json).
(cd tests/web && npm ci --silent --no-audit --no-fund)
DROWNLIGHT_SIM=$(realpath "$host/app/drownlight-sim") DROWNLIGHT_DESKTOP_RECORDING=$recording \
  timeout 600 node tests/web/page_test.mjs build-web/page
