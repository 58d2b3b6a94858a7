#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first the normal build (engine, command
# line and windows, the windows offscreen), then the engine again under AddressSanitizer and
# UndefinedBehaviorSanitizer with clang, together with bounded runs of the file-reader fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen

bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build --output-on-failure -j2

CC=clang CXX=clang++ bash scripts/build.sh build-sanitize -DCMAKE_BUILD_TYPE=Debug \
    -DVELTRIM_WINDOWS=OFF -DVELTRIM_BENCH=OFF -DVELTRIM_SANITIZE=ON -DVELTRIM_FUZZ=ON
ctest --test-dir build-sanitize --output-on-failure -j2
