#!/bin/bash
# Peak memory and time of clean_file on hostile inputs, generated here into
# a scratch folder (never committed). Prints figures; never passes or fails.
# Usage: bench/hostile_files.sh [build-dir [input-name...]]
# e.g. bench/hostile_files.sh build inflate.pdf measures only that input.
set -u
BUILD=${1:-build}
ALL="zeros.docx repeat.ods inflate.pdf objstm.pdf textshow.pdf kids.pdf nested.pdf cycle.pdf bigtext.docx many.pdf huge.txt large.txt"
shift $(($# > 0 ? 1 : 0))
SELECTED=${*:-$ALL}
INVOKE=$(realpath "$BUILD/quillet-invoke")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PY=/usr/bin/python3

"$PY" - "$WORK" "$(cd "$(dirname "$0")/../scripts" && pwd)" $SELECTED <<'PYEOF'
import sys, zipfile, zlib, os
work = sys.argv[1]
sys.path.insert(0, sys.argv.pop(2))
from make_many_page_pdf import pdf_of
wanted = set(sys.argv[2:])
# A DOCX-shaped package: 8 entries of 400 MiB of zeros each.
if "zeros.docx" in wanted:
    with zipfile.ZipFile(os.path.join(work, "zeros.docx"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", "<Types/>")
        z.writestr("word/document.xml", '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:t>ann@example.com</w:t></w:r></w:p></w:body></w:document>')
        chunk = b"0" * (1 << 20)
        for i in range(8):
            with z.open(f"word/media/zeros{i}.bin", "w") as f:
                for _ in range(400):
                    f.write(chunk)
# An ODS whose one string cell repeats 2^31 rows.
if "repeat.ods" in wanted:
    content = ('<?xml version="1.0"?><office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
               'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0">'
               '<office:body><office:spreadsheet><table:table table:name="S"><table:table-row table:number-rows-repeated="2147483648">'
               '<table:table-cell office:value-type="string"><text:p>ann@example.com</text:p></table:table-cell>'
               '</table:table-row></table:table></office:spreadsheet></office:body></office:document-content>')
    with zipfile.ZipFile(os.path.join(work, "repeat.ods"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet", zipfile.ZIP_STORED)
        z.writestr("content.xml", content)
# A PDF whose content stream inflates to 3 GiB.
if "inflate.pdf" in wanted:
    comp = zlib.compressobj(9)
    data = b""
    block = b" " * (1 << 20)
    for _ in range(3072):
        data += comp.compress(block)
    data += comp.flush()
    objs = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>",
            b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(data) + data + b"\nendstream"]
    open(os.path.join(work, "inflate.pdf"), "wb").write(pdf_of(objs))
SHOW_ADDRESS = b"BT /F1 12 Tf 72 700 Td (mail ann@example.com) Tj ET"
def one_page_pdf(name, content, pages=b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"):
    """One page drawing `content` (deflated) in Helvetica, under `pages`."""
    data = zlib.compress(content, 9)
    objs = [b"<< /Type /Catalog /Pages 2 0 R >>", pages,
            b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
            b" /Resources << /Font << /F1 5 0 R >> >> >>",
            b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(data) + data + b"\nendstream",
            b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    open(os.path.join(work, name), "wb").write(pdf_of(objs))
# A page that is one content stream of short text-show operators, 10 MiB
# of them once inflated (the walker's memory per content byte).
if "textshow.pdf" in wanted:
    show = b"BT /F1 12 Tf 72 700 Td (ab) Tj ET\n"
    one_page_pdf("textshow.pdf", show * ((10 << 20) // len(show)))
# One page named 200,000 times among its page tree's kids.
if "kids.pdf" in wanted:
    one_page_pdf("kids.pdf", SHOW_ADDRESS, b"<< /Type /Pages /Kids [" + b"3 0 R " * 200000 + b"] /Count 200000 >>")
# A content stream of 10^6 nested arrays before its text.
if "nested.pdf" in wanted:
    one_page_pdf("nested.pdf", b"[" * 1000000 + b"]" * 1000000 + b" pop " + SHOW_ADDRESS)
# A page tree that holds itself, with a /Count of 2^31 - 1.
if "cycle.pdf" in wanted:
    one_page_pdf("cycle.pdf", SHOW_ADDRESS, b"<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 2147483647 >>")
# A PDF 1.5 whose font sits in an object stream padded to 1.5 GiB: qpdf
# inflates an object stream itself when one of its objects is read.
if "objstm.pdf" in wanted:
    import struct
    head = b"5 0 "
    comp = zlib.compressobj(9)
    data = comp.compress(head + b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    block = b" " * (1 << 20)
    for _ in range(1536):
        data += comp.compress(block)
    data += comp.flush()
    content = b"BT /F1 12 Tf 72 720 Td (write to ann@example.com today) Tj ET"
    plain = {1: b"<< /Type /Catalog /Pages 2 0 R >>", 2: b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
             3: b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
             4: b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
             6: b"<< /Type /ObjStm /N 1 /First %d /Filter /FlateDecode /Length %d >>\nstream\n" % (len(head), len(data)) + data + b"\nendstream"}
    out = bytearray(b"%PDF-1.5\n")
    offsets = {}
    for number, body in plain.items():
        offsets[number] = len(out)
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    offsets[7] = len(out)
    rows = b"".join(struct.pack(">BIH", 0, 0, 65535) if n == 0 else struct.pack(">BIH", 2, 6, 0) if n == 5
                    else struct.pack(">BIH", 1, offsets[n], 0) for n in range(8))
    out += b"7 0 obj\n<< /Type /XRef /Size 8 /W [1 4 2] /Root 1 0 R /Length %d >>\nstream\n" % len(rows) + rows
    out += b"\nendstream\nendobj\nstartxref\n%d\n%%%%EOF\n" % offsets[7]
    open(os.path.join(work, "objstm.pdf"), "wb").write(out)
# A DOCX whose document.xml is 500 MiB of text, an address in each paragraph.
if "bigtext.docx" in wanted:
    with zipfile.ZipFile(os.path.join(work, "bigtext.docx"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>')
        with z.open("word/document.xml", "w", force_zip64=True) as f:
            f.write(b'<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>')
            paragraph = b"<w:p><w:r><w:t>" + b"lorem ipsum dolor sit amet " * 36 + b"mail ann@example.com</w:t></w:r></w:p>"
            for _ in range(500 * 1024 * 1024 // len(paragraph)):
                f.write(paragraph)
            f.write(b"</w:body></w:document>")
# 200 MB of text with an address every few kilobytes.
if "large.txt" in wanted:
    with open(os.path.join(work, "large.txt"), "w") as f:
        line = "lorem ipsum dolor sit amet " * 30 + "\n"
        for i in range(200 * 1024 * 1024 // (len(line) * 10)):
            f.write(line * 9 + f"write to ann{i}@example.com now\n")
PYEOF
wants() { [[ " $SELECTED " == *" $1 "* ]]; }
# 100,000 pages sharing one content stream and one font.
wants many.pdf && "$PY" "$(dirname "$0")/../scripts/make_many_page_pdf.py" "$WORK/many.pdf" 100000
# 2 GiB of text (sparse: what is measured is how fast it is refused).
wants huge.txt && truncate -s 2G "$WORK/huge.txt"
# No JBIG2 encoder is packaged on this machine (no jbig2enc), so the JBIG2
# image bomb is not generated here.

# "peak" is the largest of the program and the readers it starts (GNU time
# reports the descendants' high-water mark too); "own" is the program's
# own, sampled from /proc while it runs.
for file in $SELECTED; do
  args="{\"path\":\"$WORK/$file\",\"sensitivity\":50,\"mode\":\"mask\",\"customPatterns\":[]}"
  size=$(stat -c %s "$WORK/$file")
  /usr/bin/time -o "$WORK/time" -f "%e %M" "$INVOKE" clean_file "$args" >"$WORK/answer" 2>/dev/null &
  timer=$!
  own=0
  while kill -0 "$timer" 2>/dev/null; do
    pid=$(pgrep -P "$timer" -x quillet-invoke | head -1)
    if [ -n "$pid" ]; then
      hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
      [ -n "$hwm" ] && [ "$hwm" -gt "$own" ] && own=$hwm
    fi
    sleep 0.05
  done
  wait "$timer"
  read -r seconds kib < <(tail -1 "$WORK/time")
  printf '%-12s %12s bytes  %8s s  peak %6d MiB  own %6d MiB  %s\n' "$file" "$size" "$seconds" "$((kib / 1024))" \
    "$((own / 1024))" "$(head -c 160 "$WORK/answer")"
  rm -f "$WORK"/*.clean.*
done
