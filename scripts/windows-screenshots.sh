#!/usr/bin/env bash
# The README's pictures of rq810.exe under wine: the Windows build's tour program reads the demo
# radio (rq810-sim of the Linux build, through wine's COM1) on a virtual display with Windows's
# own platform, style and fonts, then saves the main window in English and in Chinese as
# docs/images/windows-en.png and windows-zh.png. Needs scripts/windows.sh to have built.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/setup.sh --windows
scripts/build.sh rq810-sim rq810-cli >/dev/null
scripts/windows.sh --build-only rq810-tour >&2
# shellcheck source=demo.sh
source scripts/demo.sh
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
work=$(mktemp -d)
sim=
cleanup() {
    [ -n "$sim" ] && kill "$sim" 2>/dev/null
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# A prefix of its own, its user folders in a home of its own.
export WINEPREFIX=$root/build-windows/wine-shots WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=" HOME=$work/home
mkdir -p "$HOME"
rm -rf "$WINEPREFIX"
"$wine" wineboot --init >/dev/null 2>&1 || true
"$wine" reg add 'HKLM\Software\Wine\Ports' /v COM1 /d "$work/com1" /f >/dev/null 2>&1
# Wine has no Windows dialog font: Qt's would fall back to a serif one. DejaVu Sans stands in, as
# on the Linux pictures.
for font in "MS Shell Dlg" "MS Shell Dlg 2" "Segoe UI" Tahoma; do
    "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
        /v "$font" /d "DejaVu Sans" /f >/dev/null 2>&1
done
"$wineserver" -k 2>/dev/null || true

# The demo radio's sample channels, as the Linux pictures show them.
cli=$root/build/bin/rq810-cli
"$cli" new --band 0 -o "$work/new.dat"
"$cli" import-channels "$work/new.dat" resources/demo-channels.csv -o "$work/demo.dat" >/dev/null
"$root/build/bin/rq810-sim" --image "$work/demo.dat" --stamp-version --link "$work/com1" \
    >/dev/null 2>&1 &
sim=$!
for _ in $(seq 100); do
    [ -L "$work/com1" ] && break
    sleep 0.05
done
# The tool's folder is C:\rq810, as the status bar shows it.
folder=$WINEPREFIX/drive_c/rq810
mkdir -p "$folder"
cp -r build-windows/bin/rq810-tour.exe build-windows/bin/*.dll build-windows/bin/platforms \
    build-windows/bin/styles build-windows/bin/imageformats build-windows/bin/translations "$folder/"
settings=$folder/Uninstall.exe
cp resources/Uninstall.exe "$settings"
ini_edit "$settings" Setting FirRun 0
ini_edit "$settings" Setting COM 1
for shot in "3 en" "1 zh"; do
    read -r language suffix <<<"$shot"
    ini_edit "$settings" Setting Language "$language"
    (cd "$folder" && xvfb-run -a -s "-screen 0 1280x1024x24" "$wine" ./rq810-tour.exe \
        --settings 'C:\rq810\Uninstall.exe' --read \
        --shot main 'Z:'"$root/docs/images/windows-$suffix.png") >"$work/tour-$suffix.log" 2>&1 ||
        { tr -d '\r' <"$work/tour-$suffix.log" >&2; exit 1; }
    "$wineserver" -w
done
ls docs/images/windows-*.png
