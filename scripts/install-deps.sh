#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need, when any is missing.
set -euo pipefail
packages=(cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev fonts-liberation
          libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev xvfb xdotool x11-utils
          desktop-file-utils appstream lintian dpkg-dev debootstrap wget
          x11-apps xfonts-base openbox libxdamage-dev
          emscripten binaryen libstb-dev fonttools chromium nodejs brotli
          clang libclang-rt-14-dev llvm-14 clang-tidy
          g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          wine64 nsis icoutils zip unzip)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm comes with some builds of node; Debian's own package only where it did not.
command -v npm >/dev/null || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
