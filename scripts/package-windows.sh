#!/usr/bin/env bash
# Makes what a Windows user downloads, from the Windows build of scripts/windows.sh:
#   build-windows/rq810-VERSION-windows-x64.zip   a portable copy: unzip and run rq810.exe; the
#                                                 settings and Data stay beside the programs
#   build-windows/rq810-VERSION-setup-x64.exe     the installer (NSIS): Program Files, a
#                                                 Start-menu entry, settings and Data per user
# Both hold rq810.exe and rq810-cli.exe, the Qt and MinGW DLLs they load (found by walking their
# imports), Qt's platform, style and image plugins, Qt's Chinese texts from Debian's
# qt6-translations-l10n, the settings template and the guide. Prints the two paths.
#   package-windows.sh [--qt DIR]   as scripts/windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-windows
# Whatever setup and the build say goes to stderr: stdout carries only the two paths.
scripts/setup.sh --windows >&2
scripts/windows.sh "$@" --build-only rq810 rq810-cli >&2
qt=$out/qt6-windows
while [ $# -gt 0 ]; do
    [ "$1" = --qt ] && qt=$2
    shift
done
qt=$(cd "$qt" && pwd)

version=$(sed -n 's/^project(rq810 VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
name=rq810-$version
work=$out/package
stage=$work/$name
rm -rf "$work"
mkdir -p "$stage"/{platforms,styles,imageformats,translations}

cp "$out/bin/rq810.exe" "$out/bin/rq810-cli.exe" "$stage/"
x86_64-w64-mingw32-strip "$stage/rq810.exe" "$stage/rq810-cli.exe"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/"*.dll "$stage/styles/"
cp "$qt/plugins/imageformats/"*.dll "$stage/imageformats/"
cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$stage/translations/"
cp resources/Uninstall.exe "$stage/Uninstall.exe"
mkdir -p "$stage/doc"
cp docs/user-guide.md docs/copyright "$stage/doc/"
cp -r docs/images "$stage/doc/"

# The DLLs the programs and plugins import, and theirs in turn, from Qt and the MinGW runtime;
# the system's own DLLs are left to Windows.
dllFolders=("$qt/bin" /usr/lib/gcc/x86_64-w64-mingw32/*-posix /usr/x86_64-w64-mingw32/lib)
pending=("$stage/rq810.exe" "$stage/rq810-cli.exe" "$stage"/{platforms,styles,imageformats}/*.dll)
while [ ${#pending[@]} -gt 0 ]; do
    file=${pending[0]}
    pending=("${pending[@]:1}")
    while read -r dll; do
        [ -e "$stage/$dll" ] && continue
        for folder in "${dllFolders[@]}"; do
            if [ -f "$folder/$dll" ]; then
                cp "$folder/$dll" "$stage/"
                pending+=("$stage/$dll")
                break
            fi
        done
    done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
done
for dll in Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6SerialPort.dll libstdc++-6.dll; do
    [ -f "$stage/$dll" ] || { echo "package-windows: $dll was not found among the imports" >&2; exit 1; }
done

zip=$out/$name-windows-x64.zip
rm -f "$zip"
(cd "$work" && zip -qr -X "$zip" "$name")

# The installer's file list and the uninstaller's, from the staged tree: the uninstaller removes
# exactly these.
files=$work/files.nsh
remove=$work/remove.nsh
: >"$files"
: >"$remove"
while read -r file; do
    win=${file//\//\\}
    folder=$(dirname "$file")
    outpath='$INSTDIR'
    [ "$folder" = . ] || outpath="\$INSTDIR\\${folder//\//\\}"
    printf 'SetOutPath "%s"\nFile "%s"\n' "$outpath" "$stage/$file" >>"$files"
    printf 'Delete "$INSTDIR\\%s"\n' "$win" >>"$remove"
done < <(cd "$stage" && find . -type f | sed 's|^\./||' | sort)
while read -r dir; do
    printf 'RMDir "$INSTDIR\\%s"\n' "${dir//\//\\}" >>"$remove"
done < <(cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | sort -r)
printf 'SetOutPath "$INSTDIR"\n' >>"$files"

setup=$out/$name-setup-x64.exe
makensis -V2 -DVERSION="$version" -DFILES="$files" -DREMOVE="$remove" -DOUTFILE="$setup" \
    -DICON="$root/resources/windows/rq810.ico" resources/windows/rq810.nsi >&2
echo "$zip"
echo "$setup"
