#!/usr/bin/env bash
# Times `veltrim-cli process` against the NumPy yardstick on 800 blocks of 8192 samples, each
# the best of three runs, start-up and reading the file included. Needs the build folder and
# python3-numpy (Debian package). Run from the repository's root.
set -euo pipefail
cli=${CLI:-build/src/veltrim-cli}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cli" new "$work/job" >/dev/null
# Block size 8192: the field after the unit labels of a new project (offset 976 + 46).
/usr/bin/python3 - "$work/job.vtm" <<'PY'
import struct, sys
b = bytearray(open(sys.argv[1], "rb").read())
struct.pack_into("<i", b, 976 + 46, 8192)
open(sys.argv[1], "wb").write(b)
PY
"$cli" simulate-blocks "$work/job" "$work/blocks.raw" --blocks 800 >/dev/null
"$cli" show "$work/job" --json >"$work/job.json"

best() {  # best of three wall-clock runs, in seconds
    # The shell's own clock: starting a `date` process inside the interval would add its own
    # start-up, a tenth of a run as short as veltrim-cli's.
    local best=999
    for _ in 1 2 3; do
        local start end
        start=$EPOCHREALTIME
        "$@" >/dev/null
        end=$EPOCHREALTIME
        best=$(echo "if ($end - $start < $best) $end - $start else $best" | bc -l)
    done
    echo "$best"
}
# The first process at a block size measures its FFT plan and keeps it in the data folder; the
# runs timed are the later ones, as every run after the first is.
"$cli" process "$work/job" "$work/blocks.raw" >/dev/null
veltrim=$(best "$cli" process "$work/job" "$work/blocks.raw")
# OPENBLAS_CORETYPE and OPENBLAS_L2_SIZE, where a machine sets them for older OpenBLAS builds,
# slow a current NumPy down: the yardstick runs without them.
numpy=$(best env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE \
    /usr/bin/python3 bench/process_numpy.py "$work/job.json" "$work/blocks.raw")
# Both print the same readings.
"$cli" process "$work/job" "$work/blocks.raw"
/usr/bin/python3 bench/process_numpy.py "$work/job.json" "$work/blocks.raw"
printf 'veltrim-cli process: %.3f s\nNumPy:                %.3f s\nratio:                %.1f\n' \
    "$veltrim" "$numpy" "$(echo "$numpy / $veltrim" | bc -l)"
