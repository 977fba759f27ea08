#!/usr/bin/env bash
# Writes tests/fixtures/pdf/libreoffice.pdf: a memo exported by LibreOffice
# Writer, whose text lines come as TJ arrays of one glyph per element.
#
# usage: scripts/make-pdf-fixtures-libreoffice.sh   (needs libreoffice-writer-nogui)
set -euo pipefail
out=$(cd "$(dirname "$0")/.." && pwd)/tests/fixtures/pdf
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/libreoffice.txt" <<'EOF'
Meeting notes

Contact Jane at jane.doe@example.com or on 555-123-4567.
The backup contact is ops-team@example.org (office: 555 987 6543).
Nothing else on this line is sensitive.
EOF

# A private profile, so a running office or a first-start wizard can't interfere.
soffice -env:UserInstallation="file://$work/profile" --headless --norestore \
  --convert-to pdf --outdir "$work" "$work/libreoffice.txt" >/dev/null 2>&1
# Its creation date would change the file on every run.
qpdf --static-id --remove-info "$work/libreoffice.pdf" "$out/libreoffice.pdf" 2>/dev/null ||
  qpdf --static-id "$work/libreoffice.pdf" "$out/libreoffice.pdf"
