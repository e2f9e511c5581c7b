#!/usr/bin/env bash
# Builds the desktop game for 64-bit Windows into build-windows/: installs what is missing
# (Debian's mingw-w64, wine64, nsis and the rest), cross-builds SDL2, FreeType, HarfBuzz and
# SDL2_ttf from Debian's own source packages (kept, built, in a cache outside the checkout, so a
# second run skips them), builds the resource generator for this machine, then the game with
# the toolchain file cmake/mingw-w64-x86_64.cmake in build-windows/exe, and packs the zip and
# the installer:
#
#   build-windows/drownlight-<version>-windows-x64.zip
#   build-windows/drownlight-<version>-windows-x64-setup.exe
#
# DROWNLIGHT_WERROR=ON makes warnings errors (scripts/test-windows.sh sets it), and
# DROWNLIGHT_HOST_BUILD names a configured build for this machine to take the pictures and
# sounds from (else build-windows/host is made).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
root=$PWD
out=$root/build-windows
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/drownlight-windows
mkdir -p "$out" "$cache"

# ---- The libraries' sources, from Debian. apt looks in a folder of our own, whose list has a
# source entry for each of this machine's Debian entries, so the machine's own apt set-up (its
# lists, its caches) is left as it was.
apt_dir=$cache/apt
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
          -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
[ "$(id -u)" -eq 0 ] && apt_opts+=(-o APT::Sandbox::User=root)
source_lists() {
    local codename
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    # One-line entries: "deb [options] URI SUITE COMPONENTS" of this release.
    local file lists=()
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$file" ] && lists+=("$file")
    done
    cat "${lists[@]}" /dev/null |
        awk -v c="$codename" '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i !~ /^\[|=|\]$/) break
                               if ($(i + 1) ~ "^" c) { $1 = "deb-src"; print } }' \
        >"$apt_dir/sources.list"
    # deb822 stanzas of this release, their type made deb-src.
    rm -f "$apt_dir/sources.list.d/"*.sources
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -e "$file" ] || continue
        awk -v c="$codename" 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*deb/ && /(^|\n)Suites:[^\n]*/ {
                 split($0, lines, "\n"); keep = 0
                 for (i in lines) if (lines[i] ~ "^Suites:.*[ \t]" c) keep = 1
                 if (!keep) next
                 sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' \
            "$file" >"$apt_dir/sources.list.d/$(basename "$file")"
    done
}

# The newest version of a source package the lists know.
newest_source() {
    local best="" v
    for v in $(apt-cache "${apt_opts[@]}" showsrc --only-source "$1" 2>/dev/null |
               awk '/^Version:/ {print $2}'); do
        if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
    done
    [ -n "$best" ] || { echo "build-windows: no source package $1 in Debian's lists" >&2; exit 1; }
    echo "$best"
}

source_lists
if ! apt-get "${apt_opts[@]}" -qq update >"$cache/apt-update.log" 2>&1; then
    # Without the network the lists from the last run still name what the cache holds.
    ls "$apt_dir/lists/"*Sources* >/dev/null 2>&1 ||
        { cat "$cache/apt-update.log" >&2; exit 1; }
    echo "build-windows: apt could not update its source lists; using the last ones" >&2
fi
sdl_version=$(newest_source libsdl2)
freetype_version=$(newest_source freetype)
harfbuzz_version=$(newest_source harfbuzz)
ttf_version=$(newest_source libsdl2-ttf)

# A cached build is named by the versions that went into it, the compiler's and the recipe's
# (raise `recipe` when the options below change).
recipe=1
gcc_version=$(x86_64-w64-mingw32-gcc-posix -dumpfullversion)
sdl_prefix=$cache/sdl2-$sdl_version-gcc$gcc_version-r$recipe
text_prefix=$cache/text-ft$freetype_version-hb$harfbuzz_version-ttf$ttf_version-sdl$sdl_version-gcc$gcc_version-r$recipe

# Unpacks the source package (name=version) into $work/src and echoes the folder.
unpack() {
    (cd "$work" && apt-get "${apt_opts[@]}" -qq source --download-only "$1" >/dev/null &&
        dpkg-source -x --no-check ./*.dsc src >/dev/null 2>&1)
    echo "$work/src"
}
# Configures, builds and installs one library into the prefix.
cmake_build() {
    local src=$1 prefix=$2
    shift 2
    cmake -S "$src" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
          -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$work/configure.log" 2>&1 ||
        { cat "$work/configure.log" >&2; return 1; }
    cmake --build "$work/build" -j"$jobs" >"$work/build.log" 2>&1 ||
        { tail -n 40 "$work/build.log" >&2; return 1; }
    cmake --install "$work/build" >/dev/null
}
# A prefix is finished when it holds the mark; one without it (a build cut short) is built anew.
# The libraries are built in place: their CMake files name the prefix's paths.
finished() {
    [ -f "$1/.finished" ] && return 0
    rm -rf "$1"
    return 1
}
new_work() {
    work=$(mktemp -d "$cache/work.XXXXXX")
    trap 'rm -rf "$work"' EXIT
}

if ! finished "$sdl_prefix"; then
    echo "build-windows: building SDL2 $sdl_version (a few minutes, once)"
    new_work
    src=$(unpack "libsdl2=$sdl_version")
    cmake_build "$src" "$sdl_prefix" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
    mkdir -p "$sdl_prefix/licences"
    cp "$src/LICENSE.txt" "$sdl_prefix/licences/SDL2.txt"
    touch "$sdl_prefix/.finished"
    rm -rf "$work"
fi
if ! finished "$text_prefix"; then
    echo "build-windows: building FreeType $freetype_version, HarfBuzz $harfbuzz_version and SDL2_ttf $ttf_version (once)"
    new_work
    prefix=$text_prefix
    mkdir -p "$prefix/licences"
    # FreeType first, without HarfBuzz (which is built on it); only what TrueType fonts need.
    src=$(unpack "freetype=$freetype_version")
    cmake_build "$src" "$prefix" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON
    cp "$src/docs/FTL.TXT" "$prefix/licences/FreeType.txt"
    rm -rf "$src" "$work/build" "$work"/*.dsc "$work"/*.tar.*
    # HarfBuzz shapes the text as Debian's SDL2_ttf does: without it the letters are spaced
    # otherwise than in the Linux game.
    src=$(unpack "harfbuzz=$harfbuzz_version")
    cmake_build "$src" "$prefix" -DBUILD_SHARED_LIBS=OFF -DHB_HAVE_FREETYPE=ON \
        -DHB_BUILD_SUBSET=OFF -DCMAKE_FIND_ROOT_PATH="$prefix"
    cp "$src/COPYING" "$prefix/licences/HarfBuzz.txt"
    rm -rf "$src" "$work/build" "$work"/*.dsc "$work"/*.tar.*
    src=$(unpack "libsdl2-ttf=$ttf_version")
    cmake_build "$src" "$prefix" -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_HARFBUZZ=ON \
        -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DCMAKE_FIND_ROOT_PATH="$prefix;$sdl_prefix"
    cp "$src/LICENSE.txt" "$prefix/licences/SDL2_ttf.txt"
    touch "$prefix/.finished"
    rm -rf "$work"
fi
trap - EXIT

# ---- The pictures and sounds come from a build for this machine: DROWNLIGHT_HOST_BUILD names
# one already configured (the test script passes build/), else build-windows/host is made.
host=${DROWNLIGHT_HOST_BUILD:-$out/host}
[ -f "$host/CMakeCache.txt" ] ||
    cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=Release -DDROWNLIGHT_TESTS=OFF >/dev/null
cmake --build "$host" -j"$jobs" --target drownlight_generated_resources drownlight_desktop_icons

# ---- The game.
cmake -S . -B "$out/exe" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_FIND_ROOT_PATH="$sdl_prefix;$text_prefix" -DDROWNLIGHT_TESTS=OFF \
      -DDROWNLIGHT_WERROR="${DROWNLIGHT_WERROR:-OFF}" \
      -DDROWNLIGHT_GENERATED_DIR="$(realpath "$host")/assets/generated" \
      -DDROWNLIGHT_WINDOWS_LIBRARIES="$sdl_prefix;$text_prefix" >/dev/null
cmake --build "$out/exe" -j"$jobs"
