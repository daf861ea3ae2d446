#!/usr/bin/env bash
# The run command's demo radio, on a build folder of its own: without an adapter the simulated
# radio answers on COM1 of the build's settings file while the tool runs, a read, an edit and a
# write reach it and are still there on the next run, and afterwards the radio is stopped and COM1
# given back, also when the tool fails. With an adapter the tool starts alone.
# Usage: demo_test.sh SOURCE_DIR BIN_DIR
set -uo pipefail
src=$1
bin=$2
work=$(mktemp -d)
# Radios a faulty demo left running are ended with the test.
trap 'for pid in $(cat "$work/all-radios" 2>/dev/null); do kill "$pid" 2>/dev/null; done
      rm -rf "$work"' EXIT
build=$work/build
settings=$build/bin/Uninstall.exe
link=$build/demo-radio
image=$build/bin/Data/demo-radio.dat
mkdir -p "$build/bin" "$work/adapters"
ln -s "$bin/rq810-sim" "$bin/rq810-cli" "$build/bin/"
cp "$src/resources/Uninstall.exe" "$settings"
# The user's own mapping of COM1, which the demo must give back.
echo "COM1=/dev/ttyS9" >>"$settings"
sed -i 's/^COM=.*/COM=3/' "$settings"

# The stand-in for the tool notes what it finds (COM1's entry, where the link leads, the simulated
# radios started beside it) and then works the tool's main window.
cat >"$build/bin/rq810" <<EOF
#!/usr/bin/env bash
grep -i '^COM1=' "$settings" >"$work/seen"
readlink "$link" >>"$work/seen" || echo "no link" >>"$work/seen"
: >"$work/radios"
for d in /proc/[0-9]*; do
    if [ "\$(cut -d' ' -f4 "\$d/stat" 2>/dev/null)" = "\$PPID" ] &&
        [ "\$(cat "\$d/comm" 2>/dev/null)" = rq810-sim ]; then
        echo "\${d#/proc/}" | tee -a "$work/all-radios" >>"$work/radios"
    fi
done
exec "$bin/rq810-tour" --settings "$settings" "\$@"
EOF
chmod +x "$build/bin/rq810"

failures=0
check() {
    local what=$1
    shift
    if ! "$@"; then
        echo "FAIL: $what" >&2
        failures=$((failures + 1))
    fi
}
demo() {
    "$src/scripts/demo.sh" --build "$build" --adapters "$work/adapters/ttyUSB*" -- "$@"
}
ini_value() { grep -i "^$1=" "$settings" | cut -d= -f2-; }
radios_stopped() {
    local pid
    for pid in $(cat "$work/radios"); do
        kill -0 "$pid" 2>/dev/null && return 1
    done
    return 0
}
after_demo() {
    check "$1: the tool saw COM1 on the radio's link" grep -qx "COM1=$link" "$work/seen"
    check "$1: the link led to a terminal" grep -q '^/dev/pts/' "$work/seen"
    check "$1: one radio ran beside the tool" [ "$(wc -l <"$work/radios")" -eq 1 ]
    check "$1: the radio is stopped" radios_stopped
    check "$1: the link is gone" [ ! -L "$link" ]
    check "$1: COM1 is the user's again" [ "$(ini_value COM1)" = /dev/ttyS9 ]
    check "$1: the tool uses COM1" [ "$(ini_value COM)" = 1 ]
}

demo --read --set-rx 3=146.55 --write
check "first run succeeds" [ $? -eq 0 ]
after_demo "first run"
check "the radio kept its memory" [ "$(stat -c %s "$image" 2>/dev/null)" = 8192 ]
check "the written channel is in the radio's memory" \
    grep -q '^L,3,03,1,146.55000,' <("$bin/rq810-cli" channels "$image")

shown=$(demo --read --print-rx 3)
check "second run succeeds" [ $? -eq 0 ]
check "the second run reads back the written channel" [ "$(echo "$shown" | tail -1)" = 146.55000 ]
after_demo "second run"

demo --read --print-rx 999 >/dev/null 2>&1
check "a failing tool fails the run" [ $? -ne 0 ]
after_demo "failing tool"

# An interrupted demo left its mapping behind; an adapter is plugged in now.
sed -i "s|^COM1=.*|COM1=$link|" "$settings"
touch "$work/adapters/ttyUSB0"
demo
check "the run with an adapter succeeds" [ $? -eq 0 ]
check "with an adapter no radio is simulated" [ ! -s "$work/radios" ]
check "with an adapter no link is made" grep -qx "no link" "$work/seen"
check "the left-over mapping is dropped" [ -z "$(ini_value COM1)" ]

exit $((failures > 0))
