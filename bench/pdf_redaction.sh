#!/usr/bin/env bash
# Redaction of a generated 200-page text PDF with a few thousand e-mail and
# phone matches: quillet's clean_pdf against MuPDF (mutool run, searching
# each matched value per page and applying Redact annotations) on the same
# file and values. Both timings are whole runs of a process that loads,
# redacts and writes the file; the best of three each. Prints figures and
# their ratio; never passes or fails on them.
#
# usage: bench/pdf_redaction.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
out="$here/out"
mkdir -p "$out"

if ! command -v mutool >/dev/null; then
  SUDO=(); [[ $(id -u) -ne 0 ]] && SUDO=(sudo)
  "${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends mupdf-tools >/dev/null
fi

/usr/bin/python3 "$here/pdf_make_document.py" "$out/pdf_bench.pdf" "$out/pdf_bench.matches"
matches=$(wc -l <"$out/pdf_bench.matches")
pages=$(pdfinfo "$out/pdf_bench.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}' || true)

best() {  # best wall time in ms of three runs of "$@"
  local best_ns= start elapsed
  for _ in 1 2 3; do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    elapsed=$(($(date +%s%N) - start))
    if [[ -z "$best_ns" || $elapsed -lt $best_ns ]]; then best_ns=$elapsed; fi
  done
  echo $((best_ns / 1000000))
}

quillet_report=$("$build/bench/pdf_clean_bench" "$out/pdf_bench.pdf" "$out/pdf_bench.quillet.pdf" 3)
quillet_findings=$(awk '/^findings/ {print $2}' <<<"$quillet_report")
quillet_inner=$(awk '/^best_ms/ {print $2}' <<<"$quillet_report")
quillet_ms=$(best "$build/bench/pdf_clean_bench" "$out/pdf_bench.pdf" "$out/pdf_bench.quillet.pdf" 1)

mupdf_hits=$(mutool run "$here/pdf_redact_mupdf.js" "$out/pdf_bench.pdf" "$out/pdf_bench.matches" \
  "$out/pdf_bench.mupdf.pdf" 2>/dev/null | tail -1)
mupdf_ms=$(best mutool run "$here/pdf_redact_mupdf.js" "$out/pdf_bench.pdf" "$out/pdf_bench.matches" \
  "$out/pdf_bench.mupdf.pdf")

echo "PDF redaction: ${pages:-?} pages, $matches listed matches"
echo "  quillet clean_pdf: ${quillet_ms} ms per run (clean_pdf alone ${quillet_inner} ms), $quillet_findings findings"
echo "  MuPDF (mutool run): ${mupdf_ms} ms per run, $mupdf_hits hits redacted"
python3 -c "print('  ratio MuPDF / quillet: %.2f' % ($mupdf_ms / max($quillet_ms, 1)))"
