#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian 12 root (debootstrap, minimal variant) and runs
# the program there: apt must find every dependency, both programs answer --help from the PATH and
# the program starts. As root, after `(cd build && cpack -G DEB)`; needs `debootstrap`.
#   packaging/check-on-clean-debian.sh [package] [root folder]
set -euo pipefail
package=$(realpath "${1:-$(ls build/veltrim_*.deb | head -1)}")
root=${2:-/tmp/veltrim-clean-debian}

rm -rf "$root"
debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >/dev/null
cp "$package" "$root/root/"
mount -t proc proc "$root/proc"
trap 'umount "$root/proc"' EXIT
chroot "$root" bash -euo pipefail -c '
    apt-get update -q >/dev/null
    apt-get install -y -q /root/veltrim_*.deb >/dev/null
    veltrim --help | head -1
    veltrim-cli --help | head -1
    mkdir -p /tmp/data
    # Started with the simulated analyzer; still running after five seconds means it started.
    status=0
    QT_QPA_PLATFORM=offscreen timeout 5 veltrim --data-dir /tmp/data --analyzer simulated \
        >/dev/null 2>&1 || status=$?
    [[ $status == 124 ]] || { echo "veltrim stopped with status $status"; exit 1; }
    echo "veltrim started and wrote: $(ls /tmp/data | tr "\n" " ")"
'
