#!/usr/bin/env bash
# `cmake --install` into a staging folder (DESTDIR) puts every file of the desktop game in its
# place, and the freedesktop and AppStream validators accept the menu entry and the metadata.
#
#   install_test.sh BUILD_DIR
#
# Exits 77 (skipped) when desktop-file-validate or appstreamcli is missing.
set -u
build=$(realpath "$1")
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR=$stage cmake --install "$build" --prefix /usr >"$stage.log" 2>&1 ||
    { cat "$stage.log"; rm -f "$stage.log"; fail "cmake --install"; }
rm -f "$stage.log"
usr=$stage/usr

program=$(find "$usr" -path '*/games/drownlight' -o -path '*/bin/drownlight' | head -n1)
[ -x "$program" ] || fail "no drownlight program"
[ -s "$usr/share/man/man6/drownlight.6.gz" ] || fail "no manual page drownlight.6"
zcat "$usr/share/man/man6/drownlight.6.gz" | grep -q '^\.TH DROWNLIGHT 6' || fail "the manual page's heading"
for size in 16 22 24 32 48 64 128 256; do
    icon=$usr/share/icons/hicolor/${size}x${size}/apps/drownlight.png
    [ -s "$icon" ] || fail "no ${size}x${size} icon"
    # The PNG header's width and height, big-endian at bytes 16 to 23.
    read -r w h < <(od -An -tu1 -j16 -N8 "$icon" |
        awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done
[ -s "$usr/share/doc/drownlight/copyright" ] || fail "no copyright file"
[ -s "$usr/share/doc/drownlight/replay-format.md" ] || fail "no description of the replay files"

desktop=$(ls "$usr"/share/applications/*.desktop 2>/dev/null)
[ "$(echo "$desktop" | wc -w)" -eq 1 ] || fail "expected one menu entry: $desktop"
grep -qx 'Exec=drownlight --user-settings' "$desktop" || fail "the menu entry's command"
grep -qx 'Icon=drownlight' "$desktop" || fail "the menu entry's icon"
grep -qx 'StartupWMClass=drownlight' "$desktop" || fail "the menu entry's window class"
desktop-file-validate "$desktop" || fail "desktop-file-validate"

metainfo=$(ls "$usr"/share/metainfo/*.metainfo.xml 2>/dev/null)
[ -n "$metainfo" ] || fail "no AppStream metadata"
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
    fail "the metadata does not name the menu entry $(basename "$desktop")"
[ "$(grep -c '<caption>' "$metainfo")" -ge 3 ] || fail "screenshots without captions"
grep -q '<content_rating type="oars-1.1">' "$metainfo" || fail "no content rating"
# The embedded Liberation fonts' licence, as their copyright (installed beside the README)
# gives it: the GPL version 2 with the font exception.
grep -q 'GNU General Public License' "$usr/share/doc/drownlight/copyright" &&
    grep -q '<project_license>.*GPL-2.0-only WITH Font-exception-2.0' "$metainfo" ||
    fail "the metadata does not name the fonts' licence"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
echo "passed: installed and validated"
