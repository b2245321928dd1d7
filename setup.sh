#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs the demo render.
# Run as root (or with sudo available). Safe to run again: every step is idempotent.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD_DIR="${KALVOR_BUILD_DIR:-$ROOT/build}"
JOBS="${KALVOR_JOBS:-$(nproc)}"
# ccache keys on paths relative to the checkout, so a second clone reuses what the first compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

APT_PACKAGES=(
    build-essential clang cmake ninja-build ccache pkg-config git python3
    juce-modules-source
    libasound2-dev libjack-jackd2-dev libcurl4-openssl-dev libexpat1-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxcomposite-dev libxcursor-dev libxext-dev libxinerama-dev libxrandr-dev libxrender-dev
    libgl-dev libgtk-3-dev libwebkit2gtk-4.0-dev
    libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth
    clang libclang-rt-14-dev
    hydrogen-data   # the recorded drum kit the factory render tests mix a drum bus from
)

missing=()
for p in "${APT_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm fetches the fonts; a machine that already has Node.js and npm keeps its own.
if ! command -v npm >/dev/null 2>&1; then
    missing+=(nodejs npm)
fi
if [ "${#missing[@]}" -gt 0 ]; then
    echo "== Installing Debian packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

FONT_PACKAGE="@expo-google-fonts/oswald@0.4.2"
if [ ! -f "$ROOT/build-deps/node_modules/@expo-google-fonts/oswald/300Light/Oswald_300Light.ttf" ]; then
    echo "== Fetching the Oswald fonts ($FONT_PACKAGE)"
    mkdir -p "$ROOT/build-deps"
    (cd "$ROOT/build-deps" && npm install --no-audit --no-fund --no-save --loglevel=error "$FONT_PACKAGE")
fi

echo "== Configuring"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DKALVOR_NPM_DIR="$ROOT/build-deps/node_modules" ${KALVOR_CMAKE_ARGS:-}

echo "== Building"
cmake --build "$BUILD_DIR" --parallel "$JOBS"

if [ -x "$ROOT/tools/post-build.sh" ]; then
    "$ROOT/tools/post-build.sh" "$BUILD_DIR"
fi

echo "== Set-up complete"
