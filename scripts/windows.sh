#!/usr/bin/env bash
# Cross-builds rq810 for 64-bit Windows with Debian's MinGW-w64 into build-windows/, every
# warning an error as in CI, and runs every test program under wine.
#   windows.sh [--qt DIR] [--build-only | --tests-only | --e2e] [PROGRAM...]
#   --qt DIR      a Qt 6 for Windows (MinGW-w64) unpacked in DIR; without it the archive of
#                 ../shared/qt6-windows is unpacked into build-windows/qt6-windows once
#   --build-only  builds (everything, or the programs named), runs nothing
#   --tests-only  runs the test programs of the last build (all, or those named)
#   --e2e         builds, then runs scripts/windows-e2e.sh (rq810-cli.exe against the Linux
#                 simulator through wine's COM ports) instead of the test programs
# The packages it needs: scripts/setup.sh --windows.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-windows
archive=$root/../shared/qt6-windows/qt6-windows-6.4.2.tar.xz
qt=
build=true
run=true
e2e=false
programs=()
while [ $# -gt 0 ]; do
    case $1 in
        --qt) qt=${2:?--qt needs a folder}; shift ;;
        --build-only) run=false ;;
        --tests-only) build=false ;;
        --e2e) e2e=true ;;
        -*) echo "usage: windows.sh [--qt DIR] [--build-only | --tests-only | --e2e]" \
            "[PROGRAM...]" >&2
            exit 2 ;;
        *) programs+=("$1") ;;
    esac
    shift
done

if [ -z "$qt" ]; then
    qt=$out/qt6-windows
    if [ ! -d "$qt" ]; then
        if [ ! -f "$archive" ]; then
            echo "windows: no Qt for Windows. Give one with --qt DIR (Qt 6.4 or later built with" \
                "MinGW-w64), or put qt6-windows-6.4.2.tar.xz in ../shared/qt6-windows/" >&2
            exit 1
        fi
        mkdir -p "$out"
        rm -rf "$out/qt6-windows.part"
        mkdir "$out/qt6-windows.part"
        tar -xJf "$archive" -C "$out/qt6-windows.part"
        mv "$out/qt6-windows.part/qt6-windows" "$qt"
        rmdir "$out/qt6-windows.part"
    fi
fi
qt=$(cd "$qt" && pwd)
toolchain=$qt/lib/cmake/Qt6/qt.toolchain.cmake
if [ ! -f "$toolchain" ]; then
    echo "windows: $qt holds no Qt 6 for Windows (no lib/cmake/Qt6/qt.toolchain.cmake)" >&2
    exit 1
fi

if $build; then
    # A compiler cache, where the machine has one.
    if command -v ccache >/dev/null; then
        export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
        export CCACHE_BASEDIR=$root
    fi
    if [ ! -f "$out/CMakeCache.txt" ] || ! grep -qxF "CMAKE_TOOLCHAIN_FILE:FILEPATH=$toolchain" \
        "$out/CMakeCache.txt"; then
        rm -f "$out/CMakeCache.txt"
        cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCMAKE_TOOLCHAIN_FILE="$toolchain" >/dev/null
    fi
    targets=()
    if ! $run && [ ${#programs[@]} -gt 0 ]; then
        targets=(--target "${programs[@]}")
    fi
    nice cmake --build "$out" -j2 "${targets[@]}"
fi

bin=$out/bin
# What every program needs to run from the build folder, beside the programs: the MinGW runtime
# and Qt's DLLs with its plugins.
cp -u /usr/lib/gcc/x86_64-w64-mingw32/*-posix/libstdc++-6.dll \
    /usr/lib/gcc/x86_64-w64-mingw32/*-posix/libgcc_s_seh-1.dll \
    /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$qt"/bin/*.dll "$bin/"
for plugins in platforms styles imageformats; do
    mkdir -p "$bin/$plugins"
    cp -u "$qt/plugins/$plugins"/*.dll "$bin/$plugins/"
done
# Qt's Chinese texts where Qt looks for them beside the programs.
mkdir -p "$bin/translations"
cp -u /usr/share/qt6/translations/qtbase_zh_CN.qm "$bin/translations/"
# The offscreen platform of the window tests reads its fonts from one folder on Windows (Qt's
# lib/fonts beside the programs), not from the system: the fonts the Linux tests draw with.
mkdir -p "$bin/lib/fonts"
cp -u /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf \
    /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$bin/lib/fonts/"

$run || exit 0

wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
export WINEPREFIX=$out/wine WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko installer asked for: the tests need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$wine" wineboot --init >/dev/null 2>&1
fi
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
# Wine makes the machine's serial lines (/dev/ttyS0, often its console) COM1 and on, where a test
# that probes the ports would open them. COM1-COM16, the tool's ports, name /dev/null instead,
# which opens as no serial port; a test that needs a port maps its own.
if ! grep -qF '"COM16"="/dev/null"' "$WINEPREFIX/system.reg"; then
    ports=$out/wine-ports.reg
    printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\n' >"$ports"
    for n in $(seq 1 16); do
        printf '"COM%d"="/dev/null"\n' "$n" >>"$ports"
    done
    "$wine" regedit /S "Z:$ports" >/dev/null 2>&1
    "$wineserver" -w
    rm -f "$WINEPREFIX"/dosdevices/com*
fi
if $e2e; then
    exec "$root/scripts/windows-e2e.sh" --windows-bin "$bin"
fi

if [ ${#programs[@]} -eq 0 ]; then
    for exe in "$bin"/test_*.exe "$bin"/replay_fuzz_*.exe; do
        programs+=("$(basename "$exe" .exe)")
    done
fi
failed=()
again=()
causes=
# Each failure with the lines that say what was expected (gtest ends them at the next "[" line),
# so a failure seen only in CI still names its cause; the log's end where there is none (a crash).
failures_in() {
    local said
    said=$(tr -d '\r' <"$1" | awk '/: Failure$/ { show = 1 } /^\[/ { show = 0 }
        show || /^\[  FAILED|error/' | head -80)
    [ -n "$said" ] || said=$(tail -40 "$1")
    echo "$said"
}
cd "$bin"
for program in "${programs[@]}"; do
    log=$out/$program.log
    start=$SECONDS
    # A replay program runs its fuzz target on every file of the target's corpus.
    args=()
    case $program in
        replay_fuzz_*) args=("Z:$root/tests/fuzz-corpus/${program#replay_}") ;;
    esac
    # The window tests choose the offscreen platform themselves: wine passes no QT_* variable of
    # the Linux environment on to a program.
    # A program that hangs under wine fails after 15 minutes instead of holding up the rest.
    if timeout -k 10 900 "$wine" "./$program.exe" "${args[@]}" >"$log" 2>&1; then
        echo "windows: $program passed ($((SECONDS - start)) s)"
    else
        said=$(failures_in "$log")
        echo "windows: $program FAILED ($((SECONDS - start)) s); its output:" >&2
        echo "$said" >&2
        # Wine itself fails a test now and then (seen once in CI: rq810-cli.exe, started by a
        # test, failed on an input it takes in every other run, there and here). The failed
        # tests run once more on their own; only a test that fails both times fails the run, and
        # both runs are told.
        tests=$(tr -d '\r' <"$log" | sed -n 's/^\[  FAILED  \] \([^ ,]*\)\(, where .*\)\?$/\1/p' |
            paste -sd: -)
        if [ -n "$tests" ] && timeout -k 10 900 "$wine" "./$program.exe" \
            --gtest_filter="$tests" >"$log.again" 2>&1; then
            echo "windows: $program: passed when run again: $tests" >&2
            causes+="windows: $program failed, then passed when run again; the first run:"$'\n'
            causes+="$said"$'\n'
            again+=("$program")
        else
            [ -z "$tests" ] || said+=$'\n'"run again: "$'\n'"$(failures_in "$log.again")"
            causes+="windows: $program:"$'\n'"$said"$'\n'
            failed+=("$program")
        fi
    fi
    # The summary's list of skipped tests, without the lines of the run itself (and the carriage
    # returns of Windows's line ends).
    tr -d '\r' <"$log" | grep -E '^\[  SKIPPED \] [A-Za-z0-9_./]+$' |
        sed "s/^/windows: $program: /" || true
done
"$wineserver" -k 2>/dev/null || true
# Again after the lists of skipped tests, where a shortened log still shows them.
printf '%s' "$causes" >&2
if [ ${#again[@]} -gt 0 ]; then
    echo "windows: failed once, passed when run again: ${again[*]}" >&2
fi
if [ ${#failed[@]} -gt 0 ]; then
    echo "windows: failed under wine: ${failed[*]}" >&2
    exit 1
fi
