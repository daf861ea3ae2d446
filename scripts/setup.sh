#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the screenshots need; quiet when all are
# there. Runs apt-get as root, or through sudo. locales-all: the tests run the programs under
# decimal-comma locales and fail when those are missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-serialport-dev libgl-dev
          qt6-translations-l10n
          libgtest-dev fonts-wqy-microhei xvfb xauth clang libclang-rt-14-dev
          poppler-utils
          locales-all)
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
