#!/bin/sh
# Cleaning a 100,000-cell workbook, against openpyxl loading and saving the
# same workbook; and what the check of the copy adds to the clean of that
# workbook and of a 2,000-paragraph document. The inputs are made here, not
# kept in the tree.
#
# Usage: bench/document_clean.sh [build directory]   (needs document_clean_bench)
set -eu

BUILD=${1:-build}
BENCH="$BUILD/bench/document_clean_bench"
[ -x "$BENCH" ] || { echo "build $BENCH first (cmake --build $BUILD --target document_clean_bench)" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

/usr/bin/python3 - "$WORK/cells.xlsx" <<'PY'
import sys
import openpyxl

# 10,000 rows of 10 cells: names, addresses, phone-like text, numbers and a formula.
workbook = openpyxl.Workbook()
sheet = workbook.active
for row in range(1, 10001):
    sheet.append([f"Person {row}", f"person{row}@example.com", f"+1 555 {row % 1000:03d} {row:04d}",
                  "Notes about the account", row, row * 1.5, f"=E{row}*2", "Yes" if row % 2 else "No",
                  f"Street {row}", row % 7])
workbook.save(sys.argv[1])
PY

/usr/bin/python3 - "$WORK/paragraphs.docx" <<'PY'
import sys
import docx

# 2,000 paragraphs with an address, a phone-like number and plain words; a
# header, a footer and a table.
document = docx.Document()
section = document.sections[0]
section.header.paragraphs[0].text = "Header owner@example.com"
section.footer.paragraphs[0].text = "Footer +1 555 010 0199"
for row in range(2000):
    document.add_paragraph(f"Paragraph {row}: write to person{row}@example.com or call +1 555 {row % 1000:03d} "
                           f"{row:04d}; the rest of the sentence is ordinary text about the account.")
table = document.add_table(rows=200, cols=3)
for index, cell in enumerate(table._cells):
    cell.text = f"cell {index} cell{index}@example.org"
document.save(sys.argv[1])
PY

OURS=$("$BENCH" "$WORK/cells.xlsx" 3)
DOCX=$("$BENCH" "$WORK/paragraphs.docx" 3)
THEIRS=$(/usr/bin/python3 - "$WORK/cells.xlsx" "$WORK/saved.xlsx" <<'PY'
import sys
import time
import openpyxl

best = None
for _ in range(3):
    start = time.perf_counter()
    openpyxl.load_workbook(sys.argv[1]).save(sys.argv[2])
    elapsed = time.perf_counter() - start
    best = elapsed if best is None else min(best, elapsed)
print(f"{best:.4f}")
PY
)
added() { /usr/bin/python3 -c "import sys; print(f'{100 * float(sys.argv[2]) / float(sys.argv[1]):.0f}%')" "$1" "$2"; }
set -- $OURS
echo "clean_xlsx, 100,000 cells: $1 s ($3 findings)"
echo "  check of the copy:       $2 s, $(added "$1" "$2") of the clean ($4 left)"
echo "openpyxl load + save:      $THEIRS s"
/usr/bin/python3 -c "import sys; print(f'ratio (openpyxl / clean_xlsx): {float(sys.argv[2]) / float(sys.argv[1]):.1f}x')" "$1" "$THEIRS"
set -- $DOCX
echo "clean_docx, 2,600 paragraphs: $1 s ($3 findings)"
echo "  check of the copy:          $2 s, $(added "$1" "$2") of the clean ($4 left)"
