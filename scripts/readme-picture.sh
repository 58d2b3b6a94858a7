#!/usr/bin/env bash
# Makes docs/veltrim-at-work.png, the picture at the head of the README, from the program's own
# windows in the middle of a job on the simulated rotor. Run it again when the windows change.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build --target veltrim_readme_picture
mkdir -p docs
VELTRIM_PICTURE="$PWD/docs/veltrim-at-work.png" QT_QPA_PLATFORM=offscreen \
    build/tests/veltrim_readme_picture
echo "Wrote docs/veltrim-at-work.png"
