#!/usr/bin/env bash
# Makes the user guide's pictures on a virtual display: the tool reads the demo radio (the sample
# channels of resources/demo-channels.csv), then the main window in English and in Chinese, the
# channel editor and the read/write window are saved into docs/images/, with the top of the
# printed channel list.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# The status bar names the tool's folder: the pictures show a user's, /home/user/rq810, not this
# script's temporary one. The pictures are made in a mount namespace of their own, where the
# temporary folder is seen there and the rest of /home as it is; nothing changes outside it.
if [ -z "${RQ810_GUIDE_FOLDER:-}" ]; then
    scripts/setup.sh --tests
    scripts/build.sh >/dev/null
    folder=$(mktemp -d)
    trap 'rm -rf "$folder"' EXIT
    RQ810_GUIDE_FOLDER=$folder unshare --map-root-user --mount "$0"
    exit
fi
homes=$RQ810_GUIDE_FOLDER/homes
mkdir -p "$homes" "$RQ810_GUIDE_FOLDER/rq810"
mount --rbind /home "$homes"
mount -t tmpfs tmpfs /home
for entry in "$homes"/*; do
    name=${entry##*/}
    # A real user named user keeps a home the pictures never touch.
    [ -e "$entry" ] && [ "$name" != user ] || continue
    if [ -d "$entry" ]; then mkdir "/home/$name"; else touch "/home/$name"; fi
    mount --rbind "$entry" "/home/$name"
done
work=/home/user/rq810
mkdir -p "$work"
mount --bind "$RQ810_GUIDE_FOLDER/rq810" "$work"
# shellcheck source=demo.sh
source scripts/demo.sh
mkdir -p "$work/bin" docs/images
ln -s "$root/build/bin/rq810-sim" "$root/build/bin/rq810-cli" "$work/bin/"
cp resources/Uninstall.exe "$work/bin/"
settings=$work/bin/Uninstall.exe
# A start that is not the first: the language is the one set here, not the system's.
ini_edit "$settings" Setting FirRun 0

# shoot LANGUAGE SUFFIX WHAT...: one run of the tool in a language, one picture per WHAT, all at
# the main window's designed size.
shoot() {
    local language=$1 suffix=$2 what
    shift 2
    local steps=(--settings "$settings" --read)
    for what in "$@"; do
        steps+=(--shot "$what" "$root/docs/images/$what-$suffix.png")
    done
    ini_edit "$settings" Setting Language "$language"
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
        scripts/demo.sh --build "$work" --tool "$root/build/bin/rq810-tour" --adapters "$work/none" \
        -- "${steps[@]}" >/dev/null
}

shoot 3 en main channels commun
shoot 1 zh main

# The comparison window: the document, with one channel retuned after the read, against the radio.
ini_edit "$settings" Setting Language 3
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    scripts/demo.sh --build "$work" --tool "$root/build/bin/rq810-tour" --adapters "$work/none" \
    -- --settings "$settings" --read --set-rx 3=145.52500 \
    --shot compare "$root/docs/images/compare-en.png" >/dev/null

# The demo radio's channels on paper: the top of the first page of the printed document.
cli=$root/build/bin/rq810-cli
"$cli" new --settings "$settings" -o "$work/new.dat"
"$cli" import-channels --settings "$settings" "$work/new.dat" resources/demo-channels.csv \
    -o "$work/demo-radio.dat"
ini_edit "$settings" Setting Language 3
"$cli" print --settings "$settings" --what channels "$work/demo-radio.dat" -o "$work/print.pdf"
pdftoppm -png -r 100 -f 1 -l 1 -x 0 -y 0 -W 827 -H 445 -singlefile "$work/print.pdf" \
    docs/images/print-en
ls docs/images/*.png
