#!/usr/bin/env bash
# Installs the Debian packages Veltrim builds and tests with, only those that are missing.
# poppler-utils only reads the PDF report back in the tests; fonts-dejavu-core is the report's font.
set -euo pipefail

packages=(
    g++ clang libclang-rt-14-dev cmake ninja-build pkg-config
    qt6-base-dev libqcustomplot-dev libfftw3-dev
    libcli11-dev nlohmann-json3-dev libeigen3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    locales
    poppler-utils fonts-dejavu-core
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

# The number formats are tested under a locale whose decimal point is a comma.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
    echo "Generating the de_DE.UTF-8 locale"
    localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
