#!/usr/bin/env bash
# Builds the .deb, unpacks it into a scratch root and checks what it installs
# and what it depends on.
# usage: tests/packaging/check-deb.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" >/dev/null)
deb=$(ls "$scratch"/out/quillet_*.deb)
dpkg -x "$deb" "$scratch/root"

fail() { echo "check-deb: $*" >&2; exit 1; }
for file in usr/bin/quillet usr/share/applications/quillet.desktop \
            usr/share/icons/hicolor/32x32/apps/quillet.png usr/share/icons/hicolor/128x128/apps/quillet.png \
            usr/share/icons/hicolor/256x256/apps/quillet.png usr/share/icons/hicolor/scalable/apps/quillet.svg \
            usr/share/man/man1/quillet.1 usr/share/metainfo/dev.quillet.desktop.metainfo.xml; do
  [[ -e "$scratch/root/$file" ]] || fail "missing $file"
done
[[ -x "$scratch/root/usr/bin/quillet" ]] || fail "quillet is not executable"
# The PDF text reader the program starts, where it looks for it beside /usr/bin.
reader="$scratch/root/usr/libexec/quillet/quillet-pdf-text"
[[ -x "$reader" ]] || fail "missing usr/libexec/quillet/quillet-pdf-text"
answer=$("$reader" content 0 1 1073741824 30 < "$(dirname "$0")/../fixtures/letter.pdf")
[[ "$answer" == T*@* ]] || fail "the installed PDF text reader does not read a letter: ${answer:0:80}"

desktop="$scratch/root/usr/share/applications/quillet.desktop"
grep -qx 'Name=quillet' "$desktop" || fail "desktop entry: Name"
grep -qx 'Comment=quillet — local prompt sanitizer' "$desktop" || fail "desktop entry: Comment"
grep -qx 'Icon=quillet' "$desktop" || fail "desktop entry: Icon"
grep -qx 'Categories=Utility;Security;' "$desktop" || fail "desktop entry: Categories"
grep -qx 'GenericName=Prompt Sanitizer' "$desktop" || fail "desktop entry: GenericName"
grep -q '^Keywords=.*secrets;' "$desktop" || fail "desktop entry: Keywords"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi
appstreamcli validate --no-net "$scratch/root/usr/share/metainfo/dev.quillet.desktop.metainfo.xml" >/dev/null ||
  fail "metainfo does not validate: $(appstreamcli validate --no-net "$scratch/root/usr/share/metainfo/dev.quillet.desktop.metainfo.xml")"
man -l "$scratch/root/usr/share/man/man1/quillet.1" >/dev/null 2>&1 || fail "the man page does not format"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libgtk-3-0 libwebkit2gtk-4.1-0 libpoppler126 libre2-9 libicu72 libcurl4 libbrotli1 "libayatana-appindicator3-1 | libappindicator3-1" libx11-6 libxtst6; do
  [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
[[ $(dpkg-deb -f "$deb" Version) == 0.1.1 ]] || fail "version"
echo "check-deb: $(basename "$deb") installs its files; Depends: $depends"
