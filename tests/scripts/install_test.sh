#!/usr/bin/env bash
# An installation into a temporary prefix: everything installed is in the manifest and an
# uninstall by it leaves nothing; the programs start; the manual pages are lint-clean, dated,
# versioned, name every option --help names and the installed template's folder; menu entry,
# icons, software centre entry and guide are in place; and the installed tool keeps nothing in its
# program folder, for a user and for root: settings in the user's configuration folder, the Data
# folder in the documents folder (or the home folder without one), an old Data folder moved there.
# Usage: install_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src=$1
build=$2
work=$(mktemp -d)
chmod 755 "$work"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
prefix=$work/prefix
bin=$prefix/bin
share=$prefix/share

failures=0
check() {
    local what=$1
    shift
    if ! "$@"; then
        echo "FAIL: $what" >&2
        failures=$((failures + 1))
    fi
}
install_into_prefix() { cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; }

check "the installation succeeds" install_into_prefix
version=$("$bin/rq810-cli" --version | sed 's/^rq810-cli //')

# options_of HELP: every long option a help text names.
options_of() { grep -o -- '--[a-z][a-z0-9-]*' <<<"$1" | sort -u; }
for program in rq810 rq810-cli rq810-sim; do
    help=$("$bin/$program" --help 2>&1)
    check "$program --help succeeds" [ $? -eq 0 ]
    check "$program --help shows its usage" grep -q "^Usage: $program" <<<"$help"
    check "$program --version is the release's" [ "$("$bin/$program" --version)" = "$program $version" ]
    page=$share/man/man1/$program.1
    check "$program has a dated, versioned manual page" \
        grep -Eq "^\.TH $(tr a-z A-Z <<<"$program") 1 [0-9]{4}-[0-9]{2}-[0-9]{2} \"rq810 $version\"" \
        "$page"
    for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" FILES EXAMPLES "SEE ALSO"; do
        check "the manual page of $program has $section" grep -qx "\.SH $section" "$page"
    done
    if command -v mandoc >/dev/null; then
        check "the manual page of $program is lint-clean" mandoc -T lint -W warning "$page"
    else
        echo "SKIP: mandoc is not installed; the manual page lint of $program is not run" >&2
    fi
    texts=$help
    for command in $(sed -n '/^Commands:$/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p' <<<"$help"); do
        texts+=$'\n'$("$bin/$program" "$command" --help)
        check "the manual page of $program describes $command" \
            grep -qx "\.SS $(sed 's/-/\\\\-/g' <<<"$command")" "$page"
    done
    for option in $(options_of "$texts"); do
        check "the manual page of $program names $option" grep -qF -- "${option//-/\\-}" "$page"
    done
done
# The pages say where this installation keeps its template, as man shows it (a roff minus for
# each hyphen), not a placeholder.
for program in rq810 rq810-cli; do
    page=$share/man/man1/$program.1
    check "the manual page of $program names the installed template" \
        grep -qF -- "$(sed 's/-/\\-/g' <<<"$share/rq810/Uninstall.exe")" "$page"
    check "the manual page of $program names no placeholder prefix" \
        [ -z "$(grep -F PREFIX "$page")" ]
done
check "the template is installed under share/rq810" \
    cmp -s "$src/resources/Uninstall.exe" "$share/rq810/Uninstall.exe"
check "nothing but the programs is installed beside them" \
    [ "$(ls "$bin" | sort | tr '\n' ' ')" = "rq810 rq810-cli rq810-sim " ]

desktop=$share/applications/rq810.desktop
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon=$(sed -n 's/^Icon=//p' "$desktop")
check "the menu entry starts an installed program" [ -n "$exec_program" -a -x "$bin/$exec_program" ]
check "the menu entry's scalable icon is installed" \
    [ -n "$icon" -a -s "$share/icons/hicolor/scalable/apps/$icon.svg" ]
for size in 16 24 32 48 64 128 256; do
    check "the menu entry's ${size}px icon is installed" \
        [ -s "$share/icons/hicolor/${size}x${size}/apps/$icon.png" ]
done
metainfo=$(ls "$share"/metainfo/*.metainfo.xml 2>/dev/null)
check "the software centre entry launches the menu entry" \
    grep -q '<launchable type="desktop-id">rq810.desktop</launchable>' "$metainfo"
check "the software centre entry names this release" grep -q "<release version=\"$version\"" "$metainfo"
guide=$share/doc/rq810/user-guide.md
check "the user guide is installed" [ -s "$guide" ]
check "the copyright file is installed" grep -q '^Format: ' "$share/doc/rq810/copyright"
for image in $(grep -o '(images/[^)]*)' "$guide" | tr -d '()'); do
    check "the guide's picture $image is installed" [ -s "$share/doc/rq810/$image" ]
done

# start_tool HOME [RUN_AS...]: starts the installed tool with HOME until its Data folder DATA
# (global) is there and the first start is marked in its settings file, then ends it.
start_tool() {
    local home=$1
    shift
    "$@" env -u XDG_CONFIG_HOME -u XDG_DOCUMENTS_DIR HOME="$home" QT_QPA_PLATFORM=offscreen \
        "$bin/rq810" >"$work/tool.log" 2>&1 &
    local tool=$!
    # An old Data folder is moved before start-up begins; making a new one is one of its last
    # steps. A slow build (the sanitizers) can still be short of the mark when the move is done.
    for _ in $(seq 100); do
        [ -d "$data" ] && grep -qsx "FirRun=0" "$home/.config/rq810/Uninstall.exe" && break
        kill -0 "$tool" 2>/dev/null || break
        sleep 0.2
    done
    check "the tool is still running" kill -0 "$tool"
    kill "$tool" 2>/dev/null
    wait "$tool" 2>/dev/null
}

# places WHO HOME DOCUMENTS RUN_AS...: where a first start keeps things. DOCUMENTS is the folder
# user-dirs.dirs names, or empty for none; an old Data folder waits in the configuration folder.
places() {
    local who=$1 home=$2 documents=$3
    shift 3
    mkdir -p "$home/.config/rq810/Data"
    echo old >"$home/.config/rq810/Data/mine.dat"
    if [ -n "$documents" ]; then
        echo "XDG_DOCUMENTS_DIR=\"\$HOME/$documents\"" >"$home/.config/user-dirs.dirs"
        data=$home/$documents/rq810
    else
        data=$home/rq810
    fi
    [ $# -gt 0 ] && chown -R nobody "$home"
    start_tool "$home" "$@"
    check "$who: the settings file is in the configuration folder" \
        grep -qx "FirRun=0" "$home/.config/rq810/Uninstall.exe"
    check "$who: the old Data folder moved to $data" grep -qx old "$data/mine.dat"
    check "$who: the old Data folder is gone" [ ! -e "$home/.config/rq810/Data" ]
    check "$who: the program folder is untouched" \
        [ "$(ls "$bin" | sort | tr '\n' ' ')" = "rq810 rq810-cli rq810-sim " ]
    check "$who: the template is untouched" \
        cmp -s "$src/resources/Uninstall.exe" "$share/rq810/Uninstall.exe"
}

if [ "$(id -u)" -eq 0 ]; then
    places "a user" "$work/user" Documents setpriv --reuid=nobody --regid=nogroup --clear-groups
    places "root" "$work/root" ""
else
    chmod a-w "$bin"
    places "a user" "$work/user" Documents
    echo "SKIP: not root; the installed tool is not run as root" >&2
    chmod u+w "$bin"
fi
[ $failures -eq 0 ] || cat "$work/tool.log" >&2

# Everything installed is in the manifest, so an uninstall by it leaves only folders.
manifest=$build/install_manifest.txt
check "every installed file is in the manifest" \
    diff <(find "$prefix" ! -type d | sort) <(sort -u "$manifest")
xargs -d '\n' rm -f <"$manifest"
check "an uninstall by the manifest leaves no file" [ -z "$(find "$prefix" ! -type d)" ]

exit $((failures > 0))
