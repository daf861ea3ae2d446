#!/usr/bin/env bash
# An installation into a temporary prefix: the programs start, the settings template is there and
# never overwritten, manual pages, menu entry, icon and guide are in place, and the first start
# of the tool by a user who cannot write the program folder makes a settings file of their own.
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
for program in rq810 rq810-cli rq810-sim; do
    "$bin/$program" --help >"$work/help" 2>&1
    check "$program --help succeeds" [ $? -eq 0 ]
    check "$program --help shows its usage" grep -q "^Usage: $program" "$work/help"
    page=$share/man/man1/$program.1
    check "$program has a manual page" grep -q "^\.TH $(echo "$program" | tr a-z A-Z) 1" "$page"
    check "the manual page of $program holds its help" \
        grep -qF "$(sed -n 3p "$work/help" | sed 's/-/\\-/g')" "$page"
done
check "the manual page of rq810-cli describes each command" grep -q '^\.SS import\\-channels' \
    "$share/man/man1/rq810-cli.1"
check "the template is installed as it is" cmp -s "$src/resources/Uninstall.exe" "$bin/Uninstall.exe"

echo "; kept by the user" >>"$bin/Uninstall.exe"
check "installing again succeeds" install_into_prefix
check "installing again keeps the settings file" grep -qx "; kept by the user" "$bin/Uninstall.exe"

desktop=$share/applications/rq810.desktop
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon=$(sed -n 's/^Icon=//p' "$desktop")
check "the menu entry starts an installed program" [ -n "$exec_program" -a -x "$bin/$exec_program" ]
check "the menu entry's icon is installed" \
    [ -n "$icon" -a -s "$share/icons/hicolor/scalable/apps/$icon.svg" ]
guide=$share/doc/rq810/user-guide.md
check "the user guide is installed" [ -s "$guide" ]
for image in $(grep -o '(images/[^)]*)' "$guide" | tr -d '()'); do
    check "the guide's picture $image is installed" [ -s "$share/doc/rq810/$image" ]
done

# The first start by a user who cannot write the program folder: as root, the tool runs as
# nobody, for whom the folder is read-only; otherwise the folder's write permission is taken away.
home=$work/home
mkdir -p "$home"
run_as=()
if [ "$(id -u)" -eq 0 ]; then
    chown nobody "$home"
    run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
    chmod a-w "$bin"
fi
cp "$bin/Uninstall.exe" "$work/program-settings"
user_settings=$home/.config/rq810/Uninstall.exe
check "the program folder is read-only for the user" \
    "${run_as[@]}" sh -c "! test -w '$bin'"
"${run_as[@]}" env HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=offscreen \
    "$bin/rq810" >"$work/tool.log" 2>&1 &
tool=$!
# Making the data folder is one of the last steps of start-up.
for _ in $(seq 100); do
    [ -d "$home/.config/rq810/Data" ] && break
    kill -0 "$tool" 2>/dev/null || break
    sleep 0.2
done
check "the tool is still running" kill -0 "$tool"
kill "$tool" 2>/dev/null
wait "$tool" 2>/dev/null
check "the user's settings file is seeded from the program folder's" \
    grep -qx "; kept by the user" "$user_settings"
check "the tool writes to the user's settings file" grep -qx "FirRun=0" "$user_settings"
check "the user's data folder is beside it" [ -d "$home/.config/rq810/Data" ]
check "the program folder's settings file is untouched" \
    cmp -s "$work/program-settings" "$bin/Uninstall.exe"
[ $failures -eq 0 ] || cat "$work/tool.log" >&2

exit $((failures > 0))
