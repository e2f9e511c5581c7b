#!/usr/bin/env bash
# Checks that includes point one way: app -> screens -> game -> input, sound -> platform, with no
# exception. The program's context (game/game.hpp) belongs to game/: the joystick, the key repeat
# and the sound module keep their own variables in input/ and sound/, and their procedures take
# the window layer and those variables, never the Game record. Usage: check_includes.sh <source root>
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
[ $status -eq 0 ] && echo "includes point one way"
exit $status
