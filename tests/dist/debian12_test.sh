#!/usr/bin/env bash
# The Debian package on a clean Debian 12: a fresh root made with debootstrap, the package
# installed there with apt-get as a player would, then the game started under Xvfb inside that
# root, once as installed on the PATH and once by its desktop menu entry's command.
#
#   debian12_test.sh PACKAGE.deb [MIRROR]
#
# MIRROR defaults to the first Debian mirror of this machine's apt sources. Needs root,
# debootstrap and the network to the mirror; exits 77 (skipped) without them. Takes some
# minutes: most of it fetching and unpacking packages. The game runs in the root on an X server
# of its own, in a network namespace of its own (see run_game).
set -u
[ -f "$1" ] || { echo "skipped: no package $1 (the dist.deb test makes it)"; exit 77; }
deb=$(realpath "$1")
mirror=${2:-}
say() { echo "[$(date +%T)] $*"; }

[ "$(id -u)" -eq 0 ] || { echo "skipped: needs root for debootstrap and chroot"; exit 77; }
command -v debootstrap >/dev/null || { echo "skipped: debootstrap is not installed"; exit 77; }
unshare --net true 2>/dev/null || { echo "skipped: cannot make a network namespace (unshare --net)"; exit 77; }
if [ -z "$mirror" ]; then
    mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
        grep -oE 'https?://[^ ]+/debian/?( |$)' | head -n1 | tr -d ' ')
fi
[ -n "$mirror" ] || { echo "skipped: no Debian mirror in the apt sources"; exit 77; }

wget -q -T 20 --spider "${mirror%/}/dists/bookworm/Release" ||
    { echo "skipped: the mirror $mirror does not answer"; exit 77; }

root=$(mktemp -d /var/tmp/drownlight-debian12.XXXXXX)
log=$root.log
mounted=
cleanup() {
    # Whatever still runs in the root (the X server, the game) ends with it.
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -9 "${p#/proc/}" 2>/dev/null
    done
    [ -n "$mounted" ] && umount "$root/proc" 2>/dev/null
    rm -rf --one-file-system "$root" "$log"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    tail -n 30 "$log"
    exit 1
}
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/usr/games HOME=/root "$@"; }

start=$(date +%s)
say "debootstrap bookworm from $mirror"
debootstrap --variant=minbase bookworm "$root" "$mirror" >>"$log" 2>&1 || fail "debootstrap"
mount -t proc proc "$root/proc" && mounted=1

say "apt-get install ./$(basename "$deb") and an X server to see it"
cp "$deb" "$root/tmp/"
in_root apt-get update >>"$log" 2>&1 || fail "apt-get update in the new root"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    "/tmp/$(basename "$deb")" xvfb x11-utils >>"$log" 2>&1 || fail "installing the package"
in_root sh -c 'command -v drownlight' || fail "drownlight is not on the PATH"
installed=$(date +%s)

# Starts the game in the root with a command line on an X server of the root's own, waits for its
# window, then ends both. The whole session runs in a network namespace of its own: X servers and
# their clients meet through abstract sockets, which belong to the network namespace and so are
# shared by a chroot and the machine around it. Inside its own namespace the root's server can
# neither take a display a test elsewhere on the machine uses nor answer that test's clients, and
# the window looked for can only be the root's game.
run_game() {
    local what=$1 command=$2
    cat >"$root/tmp/session.sh" <<'SESSION'
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>/tmp/x.display >/dev/null 2>&1 &
xvfb=$!
i=0
while [ ! -s /tmp/x.display ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -s /tmp/x.display ] || { echo "Xvfb did not start"; kill $xvfb; exit 1; }
export DISPLAY=":$(head -n1 /tmp/x.display)" SDL_AUDIODRIVER=dummy
mkdir -p /tmp/play && cd /tmp/play || exit 1
sh -c "exec $1" >/tmp/game.log 2>&1 &
game=$!
shown=
i=0
while [ $i -lt 100 ]; do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Drownlight"'; then shown=1; break; fi
    kill -0 $game 2>/dev/null || break
    sleep 0.1
    i=$((i + 1))
done
kill $game $xvfb 2>/dev/null
wait
[ -n "$shown" ] || { cat /tmp/game.log; exit 1; }
SESSION
    rm -f "$root/tmp/x.display"
    unshare --net chroot "$root" /usr/bin/env -i \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/usr/games HOME=/root \
        sh /tmp/session.sh "$command" >>"$log" 2>&1 || fail "$what: no Drownlight window"
    say "$what: the window is up"
}
run_game "drownlight" "drownlight"
menu=$(grep -m1 '^Exec=' "$root"/usr/share/applications/*.desktop | cut -d= -f2-)
run_game "the menu entry ($menu)" "$menu"

end=$(date +%s)
say "passed: root and package $((installed - start)) s, the whole test $((end - start)) s"
