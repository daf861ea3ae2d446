#!/usr/bin/env bash
# Starts the desktop tool of a build. With no radio's USB serial adapter attached, a simulated
# radio is started first on a pseudo-terminal, COM1 of the build's settings file is pointed at it,
# and the radio is stopped again when the tool ends. The simulated radio keeps its memory in the
# build's Data folder, so what was written to it is there on the next run. A user's own settings
# file (~/.config/rq810) is never touched.
#
# Usage: scripts/demo.sh [--build DIR] [--tool PROGRAM] [--adapters PATTERNS] [-- ARG...]
#   --build DIR          the build folder (default: build)
#   --tool PROGRAM       the program to start instead of DIR/bin/rq810
#   --adapters PATTERNS  where real adapters show up (default: '/dev/ttyUSB* /dev/ttyACM*')
# The arguments after -- go to the tool.
set -euo pipefail

# The longest device name the tool takes from a [Ports] entry.
readonly MaxDeviceName=255

# ini_get FILE SECTION KEY: the value of KEY in SECTION; section and key match regardless of case,
# as the tool reads them. Fails when the key is missing.
ini_get() {
    awk -v section="$2" -v key="$3" '
        function trim(s) { gsub(/^[ \t]+|[ \t\r]+$/, "", s); return s }
        /^[ \t]*\[/ { name = trim($0); sub(/^\[/, "", name); sub(/\].*$/, "", name)
                      inside = tolower(trim(name)) == tolower(section); next }
        inside && index($0, "=") && trim($0) !~ /^;/ {
            k = trim(substr($0, 1, index($0, "=") - 1))
            if (tolower(k) == tolower(key)) { print trim(substr($0, index($0, "=") + 1)); found = 1; exit }
        }
        END { exit found ? 0 : 1 }' "$1"
}

# ini_edit FILE SECTION KEY [VALUE]: sets KEY (adding the section when missing) or, without VALUE,
# removes it. Every other line stays as it is.
ini_edit() {
    local file=$1 tmp
    tmp=$(mktemp "$file.XXXXXX")
    awk -v section="$2" -v key="$3" -v value="${4-}" -v remove="$(( $# < 4 ))" '
        function trim(s) { gsub(/^[ \t]+|[ \t\r]+$/, "", s); return s }
        function emit() { if (!remove && !done) { print key "=" value; done = 1 } }
        # Blank lines are held back so that a key added at the end of a section comes before them.
        function flush() { printf "%s", held; held = "" }
        trim($0) == "" { held = held $0 "\n"; next }
        /^[ \t]*\[/ {
            if (inside) emit()
            flush()
            name = trim($0); sub(/^\[/, "", name); sub(/\].*$/, "", name)
            inside = tolower(trim(name)) == tolower(section); seen = seen || inside
            print; next
        }
        { flush() }
        inside && index($0, "=") && trim($0) !~ /^;/ {
            k = trim(substr($0, 1, index($0, "=") - 1))
            if (tolower(k) == tolower(key)) { emit(); next }
        }
        { print }
        END {
            if (inside) emit()
            flush()
            if (!seen && !remove) { print "[" section "]"; print key "=" value }
        }' "$file" >"$tmp"
    chmod --reference="$file" "$tmp"
    mv "$tmp" "$file"
}

# adapter_present PATTERNS: whether a device matching one of the patterns exists.
adapter_present() {
    local pattern
    for pattern in $1; do
        compgen -G "$pattern" >/dev/null && return 0
    done
    return 1
}

# start_radio BIN LINK IMAGE SETTINGS LOG CHANNELS: starts the simulated radio in the background
# with the memory IMAGE an earlier run saved. The first time, IMAGE is made as the tool's File > New
# makes one in the band of the settings file, as a radio leaves the factory (a blank memory would
# read back with every option out of range); in the 134-175 MHz band it gets the sample channels
# of the CSV file CHANNELS too. The radio adds its firmware version. Sets radio_pid.
start_radio() {
    local bin=$1 link=$2 image=$3 settings=$4 log=$5 channels=$6 band
    if [ ! -f "$image" ] || [ "$(stat -c %s "$image")" -ne 8192 ]; then
        band=$(ini_get "$settings" Setting Model 2>/dev/null || echo 0)
        case $band in 0 | 1 | 2) ;; *) band=0 ;; esac
        [ "$band" -eq 0 ] || channels=
        mkdir -p "$(dirname "$image")"
        if ! { "$bin/rq810-cli" new --band "$band" --settings "$settings" -o "$image.new" &&
            if [ -n "$channels" ]; then
                "$bin/rq810-cli" import-channels --settings "$settings" "$image.new" \
                    "$channels" -o "$image"
            else
                mv "$image.new" "$image"
            fi; } >"$log" 2>&1; then
            echo "demo: cannot make the simulated radio's memory:" >&2
            cat "$log" >&2
            rm -f "$image.new"
            return 1
        fi
        rm -f "$image.new"
    fi
    local args=(--image "$image" --stamp-version --link "$link" --save "$image")
    "$bin/rq810-sim" "${args[@]}" >"$log" 2>&1 &
    radio_pid=$!
    local tries=0
    until [ -L "$link" ]; do
        if ! kill -0 "$radio_pid" 2>/dev/null || [ $tries -ge 50 ]; then
            echo "demo: the simulated radio did not start:" >&2
            cat "$log" >&2
            return 1
        fi
        sleep 0.1
        tries=$((tries + 1))
    done
}

# stop_radio: ends the simulated radio (it saves its memory and removes its link) and gives COM1
# back the device it had before, unless the user has mapped it anew meanwhile.
stop_radio() {
    if [ -n "${radio_pid:-}" ]; then
        kill -TERM "$radio_pid" 2>/dev/null || true
        wait "$radio_pid" 2>/dev/null || true
        radio_pid=
    fi
    if [ -n "${settings:-}" ] && [ "$(ini_get "$settings" Ports COM1 2>/dev/null)" = "$link" ]; then
        if [ -n "${previous_com1:-}" ]; then
            ini_edit "$settings" Ports COM1 "$previous_com1"
        else
            ini_edit "$settings" Ports COM1
        fi
    fi
}

main() {
    local root build tool adapters
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    build=$root/build
    tool=
    adapters='/dev/ttyUSB* /dev/ttyACM*'
    while [ $# -gt 0 ]; do
        case $1 in
            --build) build=$2; shift 2 ;;
            --tool) tool=$2; shift 2 ;;
            --adapters) adapters=$2; shift 2 ;;
            --) shift; break ;;
            *) break ;;
        esac
    done
    build=$(cd "$build" && pwd)
    local bin=$build/bin
    tool=${tool:-$bin/rq810}
    settings=$bin/Uninstall.exe
    link=$build/demo-radio
    if [ ! -f "$settings" ]; then
        echo "demo: $settings is missing; build first" >&2
        return 1
    fi

    if adapter_present "$adapters"; then
        # A left-over mapping of an interrupted demo would hide the real adapter from COM1.
        if [ "$(ini_get "$settings" Ports COM1 2>/dev/null)" = "$link" ]; then
            ini_edit "$settings" Ports COM1
        fi
        exec "$tool" "$@"
    fi
    if [ ${#link} -gt $MaxDeviceName ]; then
        echo "demo: the build folder's path is too long for a port mapping: $link" >&2
        return 1
    fi

    local image=$bin/Data/demo-radio.dat
    previous_com1=$(ini_get "$settings" Ports COM1 2>/dev/null || true)
    [ "$previous_com1" = "$link" ] && previous_com1=
    trap stop_radio EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    start_radio "$bin" "$link" "$image" "$settings" "$build/demo-radio.log" \
        "$root/resources/demo-channels.csv"
    ini_edit "$settings" Ports COM1 "$link"
    ini_edit "$settings" Setting COM 1
    echo "No radio attached: a simulated one answers on COM1 ($link)."
    echo "Its memory is kept in $image."
    "$tool" "$@"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    main "$@"
fi
