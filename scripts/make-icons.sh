#!/usr/bin/env bash
# Renders icons/quillet.svg into the icon set the app and its packages use,
# and the page's favicon. The outputs are committed, so a build never needs
# these tools: run this after changing the artwork.
# Needs Debian's librsvg2-bin, imagemagick and icnsutils.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
icons="$root/icons"
source_svg="$icons/quillet.svg"
tray_svg="$icons/quillet-tray.svg"

for tool in rsvg-convert convert png2icns; do
  command -v "$tool" >/dev/null || { echo "make-icons: $tool is missing" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

render() {  # size, output, [svg]
  rsvg-convert --width "$1" --height "$1" --keep-aspect-ratio "${3:-$source_svg}" --output "$2"
}

for size in 16 24 32 48 64 128 256 512 1024; do
  render "$size" "$work/$size.png"
done

cp "$work/32.png" "$icons/32x32.png"
cp "$work/128.png" "$icons/128x128.png"
cp "$work/256.png" "$icons/128x128@2x.png"
cp "$work/512.png" "$icons/icon.png"
render 64 "$icons/tray.png" "$tray_svg"

# Windows keeps every size in one file; the shell picks the nearest.
convert "$work"/{16,24,32,48,64,128,256}.png "$icons/icon.ico"
# png2icns knows these sizes and no others.
png2icns "$icons/icon.icns" "$work"/{16,32,48,128,256,512,1024}.png >/dev/null

mkdir -p "$root/ui/public"
cp "$work/32.png" "$root/ui/public/favicon.png"

echo "make-icons: wrote $(cd "$root" && ls icons/*.png icons/icon.icns icons/icon.ico ui/public/favicon.png | tr '\n' ' ')"
