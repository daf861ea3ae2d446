#!/usr/bin/env bash
# Tries what a Windows user downloads (scripts/package-windows.sh) under wine, in a prefix of its
# own (build-windows/wine-user): the zip unpacked reads the simulated radio (rq810-sim of the Linux
# build in build/) through a wine COM port with its own rq810-cli.exe and keeps its settings and
# Data beside the programs; rq810.exe starts; the installer installs silently (/S) under Program
# Files with its marker, Start-menu entry and uninstaller, the installed rq810-cli.exe keeps its
# settings in %APPDATA%\rq810 and writes into Documents\rq810, and the silent uninstall removes
# the programs and leaves those. Exits non-zero when any step fails.
#   windows-package-check.sh ZIP SETUP
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
zip=${1:?usage: windows-package-check.sh ZIP SETUP}
setup=${2:?usage: windows-package-check.sh ZIP SETUP}
sim=$root/build/bin/rq810-sim
[ -x "$sim" ] || { echo "package-check: $sim is missing (scripts/build.sh rq810-sim)" >&2; exit 1; }
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
export WINEPREFIX=$root/build-windows/wine-user WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="
work=$(mktemp -d)
simPid=
cleanup() {
    [ -n "$simPid" ] && kill "$simPid" 2>/dev/null
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
failed=()
pass() { echo "package-check: $1 passed${2:+ ($2)}"; }
fail() {
    echo "package-check: $1 FAILED: $2" >&2
    failed+=("$1")
}

# Wine links the user's Documents to the home folder: a home of the check's own keeps the real
# one untouched.
export HOME=$work/home
mkdir -p "$HOME"
rm -rf "$WINEPREFIX"
"$wine" wineboot --init >/dev/null 2>&1 || true
# COM7 of this prefix is the simulated radio's pseudo-terminal, through a link the simulator
# points at its device.
"$wine" reg add 'HKLM\Software\Wine\Ports' /v COM7 /d "$work/com7" /f >/dev/null 2>&1
"$wineserver" -k 2>/dev/null || true
# Wine's device manager makes the COM links when its server starts, alongside the first program:
# a program started at once may look for COM7 before it is there.
"$wine" cmd /c exit >/dev/null 2>&1 || true
for _ in $(seq 100); do
    [ "$(readlink "$WINEPREFIX/dosdevices/com7")" = "$work/com7" ] && break
    sleep 0.1
done
if [ "$(readlink "$WINEPREFIX/dosdevices/com7")" != "$work/com7" ]; then
    echo "package-check: wine did not map COM7 to $work/com7" >&2
    exit 1
fi
drive=$WINEPREFIX/drive_c
users=$drive/users/$(id -un)
programFiles="$drive/Program Files/rq810"

# 1. The zip: unpacked, its rq810-cli.exe reads the radio; the settings and Data are beside it.
unzip -q "$zip" -d "$work/portable"
portable=$(echo "$work"/portable/rq810-*)
"$sim" --band 0 --link "$work/com7" --save "$work/radio.mem" >"$work/sim.dev" 2>"$work/sim.err" &
simPid=$!
for _ in $(seq 100); do [ -L "$work/com7" ] && break; sleep 0.05; done
if (cd "$portable" && "$wine" ./rq810-cli.exe read --port COM7 -o radio.dat) \
    >"$work/read.out" 2>"$work/read.err" && [ "$(stat -c %s "$portable/radio.dat")" -eq 8192 ]; then
    if [ -d "$portable/Data" ] && [ -f "$portable/Uninstall.exe" ] && [ ! -e "$users/AppData/Roaming/rq810" ]; then
        pass "zip: read through COM7" "settings and Data beside the programs"
    else
        fail "zip: read through COM7" "the settings or Data are not beside the programs"
    fi
else
    fail "zip: read through COM7" "$(tr -d '\r' <"$work/read.err" | tail -3)"
fi
kill "$simPid" 2>/dev/null || true
wait "$simPid" 2>/dev/null || true
simPid=
# The desktop tool starts and answers --version before it opens a window.
if (cd "$portable" && timeout 60 "$wine" ./rq810.exe --version) >"$work/gui.out" 2>&1 &&
    grep -q '^rq810 [0-9]' "$work/gui.out"; then
    pass "zip: rq810.exe starts" "$(tr -d '\r' <"$work/gui.out" | head -1)"
else
    fail "zip: rq810.exe starts" "$(tr -d '\r' <"$work/gui.out" | tail -3)"
fi

# 2. The installer, silent: Program Files, the marker, the Start-menu entry, the uninstaller.
if "$wine" "$setup" /S >"$work/setup.out" 2>&1 && "$wineserver" -w &&
    [ -f "$programFiles/rq810.exe" ] && [ -f "$programFiles/rq810.installed" ] &&
    [ -f "$programFiles/rq810-uninstall.exe" ] &&
    [ -f "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/rq810/rq810.lnk" ]; then
    pass "installer /S" "$(cd "$programFiles" && find . -type f | wc -l) files"
else
    fail "installer /S" "$(ls "$programFiles" 2>&1 | head -5)"
fi
# The installed command line keeps its settings and Data with the user, not beside it.
if (cd "$work" && "$wine" "C:\\Program Files\\rq810\\rq810-cli.exe" new --band 0 \
    -o 'C:\users\'"$(id -un)"'\Documents\rq810\new.dat') >"$work/new.out" 2>&1 &&
    [ -f "$users/AppData/Roaming/rq810/Uninstall.exe" ] &&
    [ -f "$users/Documents/rq810/new.dat" ] && [ ! -e "$programFiles/Data" ]; then
    pass "installed places" "%APPDATA%\\rq810 and Documents\\rq810"
else
    fail "installed places" "$(tr -d '\r' <"$work/new.out" | tail -3)"
fi
# 3. The silent uninstall removes the programs and leaves the user's settings and data.
"$wine" "C:\\Program Files\\rq810\\rq810-uninstall.exe" /S >"$work/uninstall.out" 2>&1 || true
"$wineserver" -w
# NSIS's uninstaller runs a copy of itself and returns at once: wait for the folder to go.
for _ in $(seq 100); do [ -e "$programFiles/rq810.exe" ] || break; sleep 0.1; done
if [ ! -e "$programFiles" ] && [ -f "$users/AppData/Roaming/rq810/Uninstall.exe" ] &&
    [ -f "$users/Documents/rq810/new.dat" ] &&
    [ ! -e "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/rq810" ]; then
    pass "uninstall /S" "the user's settings and data kept"
else
    fail "uninstall /S" "$(ls -R "$programFiles" 2>&1 | head -5)"
fi

if [ ${#failed[@]} -gt 0 ]; then
    echo "package-check: failed: ${failed[*]}" >&2
    exit 1
fi
echo "package-check: every step passed"
