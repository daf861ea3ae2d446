#!/usr/bin/env bash
# Configures and builds with the default preset: the targets given, else everything. Prints
# nothing when nothing was rebuilt, and the build's output when something was or it failed.
# Under CI (CI set, as .ci/run does) the same build/ is configured with the ci preset instead,
# where every warning is an error and everything runs under the sanitizers: the tree is built
# once, with both gates.
#
# A checkout moved or copied elsewhere gets a freshly configured build folder; the settings file
# and the Data folder in build/bin (the user's settings, files and the demo radio's memory) are
# kept.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache=build/CMakeCache.txt
preset=default
werror=OFF
if [ -n "${CI:-}" ]; then
    preset=ci
    werror=ON
fi
if [ -f "$cache" ] && ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$cache"; then
    echo "build: this checkout was built elsewhere; configuring build/ afresh" \
        "(build/bin/Uninstall.exe and build/bin/Data are kept)"
    find build -mindepth 1 -maxdepth 1 ! -name bin -exec rm -rf {} +
    find build/bin -mindepth 1 -maxdepth 1 ! -name Uninstall.exe ! -name Data -exec rm -rf {} +
fi
# The tests are left out of a build configured before GoogleTest was installed; once it is,
# the full build configures again to take them in. A build configured by the other preset is
# configured again too.
if [ ! -f "$cache" ] ||
    ! grep -qx "CMAKE_COMPILE_WARNING_AS_ERROR:BOOL=$werror" "$cache" ||
    { [ $# -eq 0 ] && ! grep -qx 'RQ810_TESTS:INTERNAL=ON' "$cache" &&
        dpkg -s libgtest-dev >/dev/null 2>&1; }; then
    configure_log=$(mktemp)
    if ! cmake --preset "$preset" >"$configure_log" 2>&1; then
        cat "$configure_log" >&2
        rm -f "$configure_log"
        exit 1
    fi
    rm -f "$configure_log"
fi
log=build/build.log
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
if ! cmake --build --preset "$preset" "${targets[@]}" >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi
# Ninja's globbing check and the settings file's copy-if-missing run every time; they alone are
# no rebuild.
if grep -v -e 'Re-checking globbed directories' -e 'Settings file beside the executables' \
    -e '^ninja: no work to do\.$' "$log" | grep -q .; then
    cat "$log"
fi
