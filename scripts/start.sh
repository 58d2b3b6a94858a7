#!/usr/bin/env bash
# Installs what is missing, builds Veltrim and starts it. Arguments go to the program
# (for example --data-dir DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec ./build/src/veltrim "$@"
