#!/usr/bin/env bash
# Installs the Debian packages Veltrim builds and tests with, only those that are missing.
set -euo pipefail

packages=(
    g++ clang libclang-rt-14-dev cmake ninja-build pkg-config
    qt6-base-dev libqcustomplot-dev libfftw3-dev
    libcli11-dev nlohmann-json3-dev libeigen3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libasound2-dev libsndfile1-dev libsoxr-dev
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
