#!/bin/sh
# What the check of a redacted PDF copy adds to its clean, on documents of
# the kinds people clean: typeset manuals with embedded Type 1 fonts (the
# ones Debian installs, alone and ten times over), a LibreOffice document,
# reportlab pages, and the 200-page generated report. The inputs are made
# here, not kept in the tree; a manual that is not installed is left out.
#
# check_ms is the check of a copy on its own; added_ms what it adds to the
# clean in the flow, where a source returned unchanged has had its pages read
# beside the clean.
#
# Usage: bench/pdf_check_cost.sh [build directory]   (needs pdf_clean_bench)
set -eu

BUILD=${1:-build}
BENCH="$BUILD/bench/pdf_clean_bench"
HERE=$(dirname "$0")
[ -x "$BENCH" ] || { echo "build $BENCH first (cmake --build $BUILD --target pdf_clean_bench)" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

set --
for manual in /usr/share/doc/libtasn1-doc/libtasn1.pdf /usr/share/doc/shared-mime-info/shared-mime-info-spec.pdf; do
  [ -r "$manual" ] || continue
  name=$(basename "$manual" .pdf)
  cp "$manual" "$WORK/$name.pdf"
  # Ten copies in one document: the same fonts on ten times the pages.
  qpdf --empty --pages $(for _ in 1 2 3 4 5 6 7 8 9 10; do printf '%s ' "$manual"; done) -- "$WORK/$name-x10.pdf"
  set -- "$@" "$WORK/$name.pdf" "$WORK/$name-x10.pdf"
done

head -n 700 /usr/share/common-licenses/GPL-3 > "$WORK/libreoffice.txt"
if timeout 300 soffice --headless --convert-to pdf --outdir "$WORK" "$WORK/libreoffice.txt" >/dev/null 2>&1; then
  set -- "$@" "$WORK/libreoffice.pdf"
fi

/usr/bin/python3 - "$WORK/reportlab.pdf" <<'PY'
import sys
from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

# Ten pages of licence text, every other page in an embedded TrueType font.
pdfmetrics.registerFont(TTFont("DejaVu", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
c = canvas.Canvas(sys.argv[1], pagesize=A4)
lines = open("/usr/share/common-licenses/GPL-3").read().splitlines()
i = 0
for page in range(10):
    c.setFont("DejaVu" if page % 2 else "Helvetica", 10)
    y = 800
    while y > 40 and i < len(lines):
        c.drawString(40, y, lines[i])
        y -= 13
        i += 1
    c.showPage()
c.save()
PY
set -- "$@" "$WORK/reportlab.pdf"

/usr/bin/python3 "$HERE/pdf_make_document.py" "$WORK/generated-200.pdf" "$WORK/generated-200.matches"
set -- "$@" "$WORK/generated-200.pdf"

printf '%-34s %6s %10s %10s %10s %7s\n' document pages clean_ms check_ms added_ms added
for pdf in "$@"; do
  pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
  "$BENCH" "$pdf" "$WORK/copy.pdf" 5 >"$WORK/figures"
  clean=$(awk '/^best_ms/ {print $2}' "$WORK/figures")
  check=$(awk '/^check_alone_ms/ {print $2}' "$WORK/figures")
  added_ms=$(awk '/^check_added_ms/ {print $2}' "$WORK/figures")
  added=$(awk '/^check_added_percent/ {print $2}' "$WORK/figures")
  printf '%-34s %6s %10s %10s %10s %6s%%\n' "$(basename "$pdf")" "$pages" "$clean" "$check" "$added_ms" "$added"
done
