#!/usr/bin/env bash
# The main window on a small screen with a panel: under a window manager on a 1024x768 screen whose
# bottom 48 pixels a panel reserves, the window with its frame, and so its status bar, lies inside
# the area the panel leaves, in both languages.
# Usage: screen_fit_test.sh SOURCE_DIR BIN_DIR
set -uo pipefail
src=$1
bin=$2
for tool in xvfb-run openbox xdotool xprop xwininfo xmessage; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
# A copy of the program, so that the settings file beside it is this test's own.
cp "$bin/rq810" "$work/bin/"

cat >"$work/session.sh" <<'EOF2'
#!/usr/bin/env bash
set -uo pipefail
work=$1
openbox &
sleep 1
xmessage -geometry 1024x40+0+728 panel &
panel=$(xdotool search --sync --class Xmessage | head -1)
xprop -id "$panel" -f _NET_WM_STRUT 32c -set _NET_WM_STRUT "0, 0, 0, 48"
xprop -id "$panel" -f _NET_WM_STRUT_PARTIAL 32c \
    -set _NET_WM_STRUT_PARTIAL "0, 0, 0, 48, 0, 0, 0, 0, 0, 0, 0, 1023"
sleep 1
status=0
for language in 3 1; do
    printf '[Setting]\nFirRun=0\nLanguage=%s\nCOM=1\nDatNum=8191\n' "$language" \
        >"$work/bin/Uninstall.exe"
    "$work/bin/rq810" >"$work/rq810.log" 2>&1 &
    tool=$!
    window=""
    for _ in $(seq 1 100); do
        window=$(xdotool search --pid "$tool" --onlyvisible --name ' - ' 2>/dev/null | head -1)
        [ -n "$window" ] && break
        sleep 0.2
    done
    sleep 2
    if [ -z "$window" ]; then
        echo "language $language: no main window"
        cat "$work/rq810.log"
        status=1
    else
        eval "$(xdotool getwindowgeometry --shell "$window")"
        X=$(xwininfo -id "$window" | sed -n "s/.*Absolute upper-left X: *//p")
        Y=$(xwininfo -id "$window" | sed -n "s/.*Absolute upper-left Y: *//p")
        extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
        read -r left right top bottom <<<"${extents:-0 0 0 0}"
        area=$(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
        read -r ax ay aw ah _ <<<"$area"
        # getwindowgeometry gives the client area; the frame lies around it.
        outer_top=$((Y - top))
        outer_bottom=$((Y + HEIGHT + bottom))
        echo "language $language: window ${WIDTH}x${HEIGHT}+${X}+${Y}, frame $extents," \
             "available ${aw}x${ah}+${ax}+${ay}"
        if [ "$outer_top" -lt "$ay" ] || [ "$outer_bottom" -gt $((ay + ah)) ] ||
           [ $((X - left)) -lt "$ax" ] || [ $((X + WIDTH + right)) -gt $((ax + aw)) ]; then
            echo "language $language: the window leaves the available area"
            status=1
        fi
        if [ "$ah" -gt $((768 - 48)) ]; then
            echo "the panel reserved nothing: available height $ah"
            status=1
        fi
    fi
    kill "$tool" 2>/dev/null
    wait "$tool" 2>/dev/null
done
exit $status
EOF2
chmod +x "$work/session.sh"
xvfb-run -a -s "-screen 0 1024x768x24" "$work/session.sh" "$work"
