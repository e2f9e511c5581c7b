#!/usr/bin/env bash
# Checks that includes point one way: app -> screens -> game -> input, sound -> platform, with no
# exception. The program's context (game/game.hpp) belongs to game/: the joystick, the key repeat
# and the sound module keep their own variables in input/ and sound/, and their procedures take
# the window layer and those variables, never the Game record. Inside platform/, the backends
# (sdl/, web/, headless/) and replay/ (which wraps any backend through the interface) include
# platform/'s own files and the painter (paint/), never one another; paint/ includes no backend and
# no SDL, and platform/'s own files include none of its sub-folders.
# Usage: check_includes.sh <source root>
set -euo pipefail
cd "$1"

status=0
# A folder, and the project folders its files must not include.
check() {
    local folder=$1 forbidden=$2
    local hits
    hits=$(grep -HnE "^#include \"($forbidden)/" -r "$folder" --include='*.cpp' --include='*.hpp' ||
           true)
    if [ -n "$hits" ]; then
        echo "includes against the layers' direction in $folder/:"
        echo "$hits"
        status=1
    fi
}
check screens 'app'
check game 'app|screens'
check input 'app|screens|game|sound'
check sound 'app|screens|game|input'
check platform 'app|screens|game|input|sound'
# platform/'s sub-folders: each may include only itself, platform/'s own files and paint/.
folders=$(find platform -mindepth 1 -maxdepth 1 -type d | sort)
for folder in $folders; do
    allowed="$folder|platform/paint"
    [ "$folder" = platform/paint ] && allowed=$folder  # everyone's painter takes from no one
    others=$(echo "$folders" | grep -vxE "$allowed" | paste -sd'|' || true)
    if [ -n "$others" ]; then check "$folder" "$others"; fi
done
hits=$(grep -HnE '^#include <SDL' -r platform/paint || true)
if [ -n "$hits" ]; then
    echo "the painter includes SDL:"
    echo "$hits"
    status=1
fi
hits=$(grep -HnE '^#include "platform/[a-z_]+/' platform/*.cpp platform/*.hpp || true)
if [ -n "$hits" ]; then
    echo "platform/'s own files include one of its sub-folders:"
    echo "$hits"
    status=1
fi
[ $status -eq 0 ] && echo "includes point one way"
exit $status
