#!/usr/bin/env bash
# Installs the Debian packages that are missing; quiet when all are there.
#   setup.sh            what building and running the programs needs (scripts/run.sh)
#   setup.sh --tests    that and what the tests and the screenshots need (scripts/test.sh)
#   setup.sh --package  that and what making and checking the Debian package needs
#   setup.sh --windows  that and what the Windows cross build and its tests under wine need
#                       (scripts/windows.sh)
#   --list              prints the packages instead of installing them
# Runs apt-get as root, or through sudo; without either, says what to run as root and fails.
set -euo pipefail
# fonts-wqy-microhei: the tool shows its Chinese texts in a CJK font.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-serialport-dev libgl-dev
          qt6-translations-l10n fonts-wqy-microhei)
# locales-all: the tests run the programs under decimal-comma locales and fail when those are
# missing. mandoc checks the manual pages. clang-format and clang-tidy are CI's style and lint
# gates (.ci/run).
test_packages=(libgtest-dev xvfb xauth clang libclang-rt-14-dev poppler-utils locales-all mandoc
               clang-format clang-tidy)
package_packages=(dpkg-dev lintian appstream desktop-file-utils)
# The MinGW-w64 compiler with POSIX threads, as the Windows Qt was built with; the host Qt's moc,
# rcc and uic serve the cross build; wine runs the tests, under Xvfb where a window is drawn.
# The window tests under wine draw with the fonts the Linux tests see (fontconfig's DejaVu Sans
# and WenQuanYi) and load Qt's Chinese texts from qt6-translations-l10n. zip and NSIS make the
# download and the installer (scripts/package-windows.sh); unzip unpacks it for its check.
windows_packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 qt6-base-dev-tools xvfb xauth
                  fonts-dejavu-core zip unzip nsis)
list=false
for option in "$@"; do
    case $option in
        --tests) packages+=("${test_packages[@]}") ;;
        --package) packages+=("${package_packages[@]}") ;;
        --windows) packages+=("${windows_packages[@]}") ;;
        --list) list=true ;;
        *) echo "usage: setup.sh [--tests] [--package] [--windows] [--list]" >&2; exit 2 ;;
    esac
done
if $list; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "setup: these packages are missing: ${missing[*]}" >&2
        echo "There is no sudo here; install them as root, then run this again:" >&2
        echo "  su -c 'apt-get update && apt-get install --no-install-recommends ${missing[*]}'" >&2
        exit 1
    fi
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}" >&2
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
