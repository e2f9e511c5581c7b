#!/usr/bin/env bash
# Builds the Debian package build/drownlight_<version>_<arch>.deb (dependencies from
# dpkg-shlibdeps) and checks it with lintian when lintian is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target drownlight drownlight_desktop_icons drownlight_dist_files
(cd build && cpack -G DEB >/dev/null)
deb=$(ls build/drownlight_*.deb)
if command -v lintian >/dev/null; then lintian "$deb"; fi
echo "$deb"
