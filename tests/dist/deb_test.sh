#!/usr/bin/env bash
# The Debian package: cpack builds it into OUT_DIR, with its dependencies from dpkg-shlibdeps,
# and lintian finds no error in it.
#
#   deb_test.sh BUILD_DIR OUT_DIR
#
# Exits 77 (skipped) when dpkg-shlibdeps or lintian is missing.
set -u
build=$(realpath "$1")
out=$2
for tool in dpkg-shlibdeps lintian; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$out"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; fail "cpack"; }
deb=$(ls "$out"/drownlight_*.deb 2>/dev/null)
[ -n "$deb" ] || fail "no package made"
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2-2.0-0' || fail "the package does not depend on SDL2"
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2-ttf-2.0-0' || fail "nor on SDL2_ttf"
# lintian exits non-zero on errors only; warnings and notes are shown.
lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'root privileges' | tee "$out/lintian.txt"
grep -q '^E: ' "$out/lintian.txt" && fail "lintian reports errors"
echo "passed: $(basename "$deb")"
