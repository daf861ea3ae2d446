#!/usr/bin/env bash
# Builds the Debian package build-package/rq810_VERSION_ARCH.deb from a release build of its own
# (the package preset, every warning an error, no tests) in build-package/: the programs
# installed stripped into a staging folder under /usr, manual pages and changelog compressed,
# dependencies computed from the programs by dpkg-shlibdeps. Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# Whatever setup installs is said on stderr: stdout carries only the package's path.
scripts/setup.sh --package >&2
# The build says what it did on stderr: stdout carries only the package's path.
build=build-package
# Configured every time, so that a change of the preset (its hardening flags) reaches a build
# folder made before it.
cmake --preset package >&2
cmake --build --preset package --target rq810 rq810-cli rq810-sim man_pages >&2

version=$($build/bin/rq810-cli --version | sed 's/^rq810-cli //')
released=$(sed -n 's/^set(RQ810_RELEASE_DATE \(.*\))$/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
# No project address exists yet; replace this one when there is.
maintainer="rq810 developers <rq810@example.org>"
work=$build/package
stage=$work/root
deb=$build/rq810_${version}_${arch}.deb
rm -rf "$work"
mkdir -p "$stage/DEBIAN"

DESTDIR=$root/$stage cmake --install $build --prefix /usr --strip >"$work/install.log"
doc=$stage/usr/share/doc/rq810
gzip -9n "$stage"/usr/share/man/man1/*.1
# A native package's changelog: this release, dated as the manual pages are.
cat >"$doc/changelog" <<CHANGES
rq810 ($version) unstable; urgency=medium

  * Release $version.

 -- $maintainer  $(date -u -R -d "$released")
CHANGES
gzip -9n "$doc/changelog"
# Files readable by all, folders and programs searchable and runnable by all, whatever the umask.
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
chmod 755 "$stage"/usr/bin/*

# dpkg-shlibdeps reads the package's debian/control; an empty one stands in.
mkdir -p "$work/shlibs/debian"
touch "$work/shlibs/debian/control"
depends=$(cd "$work/shlibs" && dpkg-shlibdeps -O -e"$root/$stage"/usr/bin/rq810 \
    -e"$root/$stage"/usr/bin/rq810-cli -e"$root/$stage"/usr/bin/rq810-sim 2>"$root/$work/shlibs.log" |
    sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { cat "$work/shlibs.log" >&2; exit 1; }

(cd "$stage" && find usr -type f -printf '%P\n' | sort | sed 's|^|usr/|' | xargs md5sum) \
    >"$stage/DEBIAN/md5sums"
# Recommended, not required: qt6-translations-l10n gives Qt's own dialog texts (the file dialogs'
# and message boxes' buttons) in Chinese, and the tool works without it, those texts then in
# English; it carries every language of Qt, much more than the tool itself.
cat >"$stage/DEBIAN/control" <<CONTROL
Package: rq810
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $depends
Recommends: fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n
Section: hamradio
Priority: optional
Description: programming tool for RQ-810 series vehicle FM radios
 Reads the whole 8 KiB memory of an RQ-810 series radio over its programming
 cable, edits its channels, radio-wide settings and DTMF, 2-Tone and MSK
 signalling, writes it back, and keeps copies as data files.
 .
 rq810 is the desktop tool, rq810-cli does the same reads, edits and writes
 on the command line, and rq810-sim simulates a radio on a pseudo-terminal.
CONTROL
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "$deb"
