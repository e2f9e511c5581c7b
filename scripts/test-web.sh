#!/usr/bin/env bash
# The browser build's tests: builds it (scripts/build-web.sh), runs every scenario file through
# drownlight-sim built to WebAssembly under node (the output must equal the desktop's .expected
# files byte for byte), gives both runners faulty input (tests/web/sim_faults.sh), then drives the page in headless chromium (tests/web/page_test.mjs).
set -euo pipefail
cd "$(dirname "$0")/.."
DROWNLIGHT_HOST_BUILD=${DROWNLIGHT_HOST_BUILD:-build} scripts/build-web.sh
export NODE_PATH=/usr/share/nodejs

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
bash tests/web/sim_faults.sh "${DROWNLIGHT_HOST_BUILD:-build}/app/drownlight-sim" \
  build-web/wasm/drownlight-sim-node

# The page in headless chromium, driven by puppeteer-core (the version in package-lock.json).
(cd tests/web && npm ci --silent --no-audit --no-fund)
timeout 300 node tests/web/page_test.mjs build-web/page
