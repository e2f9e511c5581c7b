#!/usr/bin/env bash
# Builds the browser version into build-web/: installs what is missing (Debian's emscripten,
# binaryen and the rest), builds the resource generator for this machine, then the game with
# Emscripten in build-web/wasm. The page ends up in build-web/page/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export NODE_PATH=/usr/share/nodejs  # Emscripten's node tools live in Debian's module folder
out=build-web

# The pictures and sounds come from a build for this machine: DROWNLIGHT_HOST_BUILD names one
# already configured (the test script passes build/), else build-web/host is made.
host=${DROWNLIGHT_HOST_BUILD:-$out/host}
[ -f "$host/CMakeCache.txt" ] ||
  cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=Release -DDROWNLIGHT_TESTS=OFF >/dev/null
cmake --build "$host" -j"$(nproc)" --target drownlight_generated_resources drownlight_desktop_icons

# The screens write only printable ASCII: the fonts go into the page cut down to those letters.
fonts=$out/fonts
mkdir -p "$fonts"
for f in /usr/share/fonts/truetype/liberation/Liberation{Serif,Sans}-{Regular,Bold,Italic,BoldItalic}.ttf; do
  [ "$fonts/$(basename "$f")" -nt "$f" ] ||
    pyftsubset "$f" --unicodes=U+0020-007E --layout-features= --no-hinting --desubroutinize \
      --output-file="$fonts/$(basename "$f")"
done

emcmake cmake -S . -B "$out/wasm" -DCMAKE_BUILD_TYPE=Release -DDROWNLIGHT_TESTS=OFF \
  -DDROWNLIGHT_GENERATED_DIR="$(realpath "$host")/assets/generated" \
  -DDROWNLIGHT_FONT_DIR="$PWD/$fonts" -DDROWNLIGHT_PAGE_DIR="$PWD/$out/page" \
  -DDROWNLIGHT_DESKTOP_ICONS_DIR="$(realpath "$host")/assets/desktop-icons" >/dev/null
cmake --build "$out/wasm" -j"$(nproc)"
