#!/usr/bin/env bash
# Checks that includes point one way: app -> screens -> game -> input, sound -> platform.
# game/game.hpp, game/state.hpp and game/screen_elements.hpp are the program's context (the Game
# record, the state record, the screens' element lists): every layer may include them, and they
# include only platform/ and each other. Usage: check_includes.sh <source root>
set -euo pipefail
cd "$1"

context='game/(game|state|screen_elements)\.hpp'
status=0
# A folder, and the project folders its files must not include (beyond the context).
check() {
    local folder=$1 forbidden=$2
    local hits
    hits=$(grep -HnE "^#include \"($forbidden)/" -r "$folder" --include='*.cpp' --include='*.hpp' |
           grep -vE "#include \"$context\"" || true)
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
# The context itself sits just above platform/.
hits=$(grep -HnE '^#include "(app|screens|input|sound|game)/' game/game.hpp game/state.hpp \
         game/screen_elements.hpp | grep -vE "#include \"$context\"" || true)
if [ -n "$hits" ]; then
    echo "the context includes a layer above platform/:"
    echo "$hits"
    status=1
fi
[ $status -eq 0 ] && echo "includes point one way"
exit $status
