#!/usr/bin/env bash
# End to end under wine: the Windows rq810-cli.exe talks to the Linux simulator through COM ports
# that wine maps to its pseudo-terminals, and every image is compared byte for byte with what the
# Linux rq810-cli makes of the same radio. Exits non-zero when any step fails.
#   windows-e2e.sh [--linux-bin DIR] [--windows-bin DIR]
#   --linux-bin DIR    rq810-sim and rq810-cli of a Linux build (default build/bin; make them with
#                      scripts/build.sh rq810-sim rq810-cli)
#   --windows-bin DIR  rq810-cli.exe with its DLLs beside it (default build-windows/bin, as
#                      scripts/windows.sh leaves it)
# Runs in the wine prefix of scripts/windows.sh (build-windows/wine), whose COM5, COM12 and COM23
# it maps.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
linux=$root/build/bin
windows=$root/build-windows/bin
while [ $# -gt 0 ]; do
    case $1 in
        --linux-bin) linux=${2:?--linux-bin needs a folder}; shift ;;
        --windows-bin) windows=${2:?--windows-bin needs a folder}; shift ;;
        *) echo "usage: windows-e2e.sh [--linux-bin DIR] [--windows-bin DIR]" >&2; exit 2 ;;
    esac
    shift
done
linux=$(cd "$linux" && pwd)
windows=$(cd "$windows" && pwd)
for program in "$linux/rq810-sim" "$linux/rq810-cli" "$windows/rq810-cli.exe" \
    "$windows/Qt6SerialPort.dll"; do
    if [ ! -e "$program" ]; then
        echo "e2e: $program is missing (scripts/build.sh rq810-sim rq810-cli;" \
            "scripts/windows.sh --build-only, then --tests-only once for the DLLs)" >&2
        exit 1
    fi
done

wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
export WINEPREFIX=${WINEPREFIX:-$root/build-windows/wine} WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="

work=$(mktemp -d /tmp/rq810-e2e.XXXXXX)
sims=()
cleanup() {
    for pid in "${sims[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

failed=()
pass() { echo "e2e: $1 passed${2:+ ($2)}"; }
fail() {
    echo "e2e: $1 FAILED: $2" >&2
    failed+=("$1")
}

# Each COM port is mapped once to a fixed link; every simulator of the port re-points that link
# to its own pseudo-terminal (--link), so the mapping outlives the simulators. Wine reads its
# Ports key when its server starts: the server is restarted after the keys are written.
"$wine" wineboot --init >/dev/null 2>&1 || true
for port in COM5 COM12 COM23; do
    "$wine" reg add 'HKLM\Software\Wine\Ports' /v "$port" /d "$work/${port,,}" /f >/dev/null 2>&1
done
"$wineserver" -k 2>/dev/null || true
# Wine's device manager makes the links alongside the first program, not before it returns.
"$wine" cmd /c exit >/dev/null 2>&1 || true
for port in com5 com12 com23; do
    for _ in $(seq 100); do
        [ "$(readlink "$WINEPREFIX/dosdevices/$port")" = "$work/$port" ] && break
        sleep 0.1
    done
    if [ "$(readlink "$WINEPREFIX/dosdevices/$port")" != "$work/$port" ]; then
        echo "e2e: wine did not map ${port^^} to $work/$port" >&2
        exit 1
    fi
done

# sim NAME LINK ARGS...: a simulator whose commands go to NAME.cmds and whose memory is saved to
# NAME.mem; LINK (or none) points to its device. The device is in NAME.dev.
sim() {
    local name=$1 link=$2
    shift 2
    local args=(--log-commands "$work/$name.cmds" --save "$work/$name.mem" "$@")
    [ -n "$link" ] && args+=(--link "$link")
    "$linux/rq810-sim" "${args[@]}" >"$work/$name.dev" 2>"$work/$name.err" &
    sims+=($!)
    echo $! >"$work/$name.pid"
    for _ in $(seq 100); do
        [ -s "$work/$name.dev" ] && { [ -z "$link" ] || [ -L "$link" ]; } && return 0
        sleep 0.05
    done
    echo "e2e: the simulator $name did not start" >&2
    return 1
}
# Ends a simulator; its memory is saved on the way out.
endSim() {
    local pid
    pid=$(cat "$work/$1.pid")
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
device() { head -1 "$work/$1.dev"; }
lastCommand() { tail -1 "$work/$1.cmds" 2>/dev/null; }
ms() { date +%s%3N; }

# The radio's image: a pattern in every byte, of band 0.
"$linux/rq810-cli" new --band 0 -o "$work/new.dat"
python3 - "$work/new.dat" "$work/radio.dat" <<'EOF'
import sys
new = open(sys.argv[1], "rb").read()
band_marker = 0x1F05
image = bytearray((a * 7 + 3) & 0x7F for a in range(len(new)))
image[band_marker] = new[band_marker]
open(sys.argv[2], "wb").write(bytes(image))
EOF

# Runs the Windows program from its folder, where it finds its DLLs and its settings.
wcli() { (cd "$windows" && "$wine" ./rq810-cli.exe "$@"); }

# 1. A read: the same bytes as Linux's read of the same radio.
sim read-linux "" --image "$work/radio.dat"
start=$(ms)
"$linux/rq810-cli" read --port "$(device read-linux)" -o "$work/read-linux.dat" \
    2>"$work/read-linux.log" || true
linuxMs=$(($(ms) - start))
endSim read-linux
sim read-win "$work/com5" --image "$work/radio.dat"
start=$(ms)
if wcli read --port COM5 -o 'Z:'"$work/read-win.dat" 2>"$work/read-win.log"; then
    winMs=$(($(ms) - start))
    if cmp -s "$work/read-win.dat" "$work/read-linux.dat" &&
        cmp -s "$work/read-win.dat" "$work/radio.dat"; then
        pass read "wine ${winMs} ms, Linux ${linuxMs} ms"
    else
        fail read "the image read differs from Linux's or from the radio's"
    fi
else
    fail read "exit $?: $(tr -d '\r' <"$work/read-win.log" | tail -3)"
fi
endSim read-win

# 1b. A port above 16 through the settings: [Ports] maps the tool's COM3 to the system's COM23,
# as for a USB adapter; the read gives the radio's bytes.
printf '[Setting]\r\nFirRun=0\r\n[Ports]\r\nCOM3=COM23\r\n' >"$work/ports.ini"
sim read-mapped "$work/com23" --image "$work/radio.dat"
if wcli read --port COM3 --settings 'Z:'"$work/ports.ini" -o 'Z:'"$work/read-mapped.dat" \
    2>"$work/read-mapped.log"; then
    if cmp -s "$work/read-mapped.dat" "$work/radio.dat"; then
        pass "COM23 through [Ports]" "COM3=COM23"
    else
        fail "COM23 through [Ports]" "the image read differs from the radio's"
    fi
else
    fail "COM23 through [Ports]" "exit $?: $(tr -d '\r' <"$work/read-mapped.log" | tail -3)"
fi
endSim read-mapped

# 2. A verified write: the radio ends with the same memory as after Linux's, and the end command
# is its last.
sim write-linux "" --band 0
start=$(ms)
"$linux/rq810-cli" write --port "$(device write-linux)" --verify "$work/radio.dat" \
    >/dev/null 2>"$work/write-linux.log" || true
linuxMs=$(($(ms) - start))
endSim write-linux
sim write-win "$work/com5" --band 0
start=$(ms)
if wcli write --port COM5 --verify 'Z:'"$work/radio.dat" >/dev/null 2>"$work/write-win.log"; then
    winMs=$(($(ms) - start))
    endSim write-win
    if ! cmp -s "$work/write-win.mem" "$work/write-linux.mem"; then
        fail "write --verify" "the radio's memory differs from Linux's write"
    elif [ "$(lastCommand write-win)" != end ]; then
        fail "write --verify" "the radio's last command was $(lastCommand write-win), not end"
    else
        pass "write --verify" "wine ${winMs} ms, Linux ${linuxMs} ms"
    fi
else
    fail "write --verify" "exit $?: $(tr -d '\r' <"$work/write-win.log" | tail -3)"
    endSim write-win
fi

# 3. A fleet write with IDs on two ports, COM12 among them: each radio gets its own DTMF ID, the
# same pair as Linux's run gives. A sequence of this run's own keeps earlier runs' IDs out.
sequence=e2e-$$-$RANDOM
sim fleet-linux-1 "" --band 0
sim fleet-linux-2 "" --band 0
"$linux/rq810-cli" write --port "$(device fleet-linux-1)" --port "$(device fleet-linux-2)" \
    "$work/radio.dat" --dtmf-id 100 --sequence "$sequence" >"$work/fleet-linux.out" \
    2>"$work/fleet-linux.log" || true
endSim fleet-linux-1
endSim fleet-linux-2
sim fleet-win-1 "$work/com5" --band 0
sim fleet-win-2 "$work/com12" --band 0
if wcli write --port COM5 --port COM12 'Z:'"$work/radio.dat" --dtmf-id 100 \
    --sequence "$sequence" >"$work/fleet-win.out" 2>"$work/fleet-win.log"; then
    endSim fleet-win-1
    endSim fleet-win-2
    linuxImages=$(sha256sum "$work"/fleet-linux-*.mem | cut -d' ' -f1 | sort)
    winImages=$(sha256sum "$work"/fleet-win-*.mem | cut -d' ' -f1 | sort)
    if [ "$linuxImages" != "$winImages" ] || cmp -s "$work/fleet-win-1.mem" "$work/fleet-win-2.mem"; then
        fail "fleet write with IDs" "the radios' memories differ from Linux's, or share one ID"
    elif [ "$(lastCommand fleet-win-1)" != end ] || [ "$(lastCommand fleet-win-2)" != end ]; then
        fail "fleet write with IDs" "a radio's last command was not end"
    else
        pass "fleet write with IDs" "COM5 and COM12"
    fi
else
    fail "fleet write with IDs" "exit $?: $(tr -d '\r' <"$work/fleet-win.log" | tail -3)"
    endSim fleet-win-1
    endSim fleet-win-2
fi

# 4. A retried block: the radio leaves one block's reply out; the write says the retry on stderr
# and still ends with Linux's memory.
dropped=0x1900
sim retry-win "$work/com5" --band 0 --drop-reply-at "write:$dropped"
if wcli write --port COM5 'Z:'"$work/radio.dat" >/dev/null 2>"$work/retry-win.log"; then
    endSim retry-win
    if ! tr -d '\r' <"$work/retry-win.log" | grep -q "^retrying block $dropped (retry 1 of 11): "; then
        fail "retried block" "no retry line for block $dropped: $(tr -d '\r' <"$work/retry-win.log")"
    elif ! cmp -s "$work/retry-win.mem" "$work/write-linux.mem"; then
        fail "retried block" "the radio's memory differs from Linux's write"
    else
        pass "retried block" "$(tr -d '\r' <"$work/retry-win.log" | grep -m1 '^retrying')"
    fi
else
    fail "retried block" "exit $?: $(tr -d '\r' <"$work/retry-win.log" | tail -3)"
    endSim retry-win
fi

# 5. Ctrl+C twice during a paced write: the first lets the radio finish, the second stops it at
# the next block with the end command last. Wine turns SIGINT into the console's Ctrl+C event.
# (The system's exclusive open of a port cannot be shown here: wine grants a second open of a
# COM port that Windows refuses.)
blocks() {
    local count=0
    [ -f "$work/$1.cmds" ] && count=$(grep -c '^write ' "$work/$1.cmds" || true)
    echo "$count"
}
waitBlocks() {
    for _ in $(seq 400); do
        [ "$(blocks "$1")" -ge "$2" ] && return 0
        sleep 0.05
    done
    return 1
}
sim stop-win "$work/com5" --band 0 --pace
(cd "$windows" && exec "$wine" ./rq810-cli.exe write --port COM5 'Z:'"$work/radio.dat") \
    >/dev/null 2>"$work/stop-win.log" &
cli=$!
status=
if waitBlocks stop-win 3; then
    kill -INT "$cli" 2>/dev/null || true
    if waitBlocks stop-win 6; then
        kill -INT "$cli" 2>/dev/null || true
    fi
fi
wait "$cli" || status=$?
endSim stop-win
written=$(blocks stop-win)
report=$(tr -d '\r' <"$work/stop-win.log")
if [ -z "$status" ] || [ "$status" = 0 ]; then
    fail "Ctrl+C stop" "the write was not stopped (exit ${status:-0}, $written blocks)"
elif [ "$(lastCommand stop-win)" != end ]; then
    fail "Ctrl+C stop" "the radio's last command was $(lastCommand stop-win), not end"
elif ! grep -q "mix of old and new data" <<<"$report"; then
    fail "Ctrl+C stop" "no word of the cut-short radio: $report"
else
    pass "Ctrl+C stop" "exit $status after $written blocks, end command last"
fi

# 6. Chinese text on a console: wine gives a program run on a terminal a console of its own code
# page (437), where the UTF-8 the programs write would show as other characters unless the
# program makes its console take UTF-8. script(1) is the terminal; the escape sequences of wine's
# console (its spaces among them) are taken out of what it shows.
shown=$(cd "$windows" && LANG=C.UTF-8 script -qec "$wine ./rq810-cli.exe info 电台-不存在.dat" \
    /dev/null </dev/null | sed 's/\x1b\[[?0-9;]*[A-Za-z]//g' | tr -d '\r' || true)
if grep -qF "电台-不存在.dat" <<<"$shown"; then
    pass "Chinese on a console" "$(grep -m1 -F '电台' <<<"$shown")"
else
    fail "Chinese on a console" "$shown"
fi

if [ ${#failed[@]} -gt 0 ]; then
    echo "e2e: failed: ${failed[*]}" >&2
    exit 1
fi
echo "e2e: every step passed"
