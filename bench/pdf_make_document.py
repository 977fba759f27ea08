#!/usr/bin/python3
"""Writes the PDF redaction benchmark's input: a 200-page text document
with e-mail addresses and phone numbers scattered through ordinary prose,
and the list of those values per page (one "page<TAB>value" line each).

usage: /usr/bin/python3 bench/pdf_make_document.py OUT.pdf OUT.matches
"""
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfgen import canvas

PAGES = 200
LINES = 48
WORDS = ("the report covers quarterly figures for each regional office and lists "
         "open questions about budgets staffing travel and the planned move to new "
         "premises later in the year please review before our next meeting").split()


def main(pdf_path, matches_path):
    rng = random.Random(2024)
    c = canvas.Canvas(pdf_path, pagesize=A4, pageCompression=1, invariant=1)
    matches = []
    for page in range(PAGES):
        c.setFont("Helvetica", 10)
        y = 800
        for line in range(LINES):
            words = [rng.choice(WORDS) for _ in range(9)]
            if line % 3 == 0:
                value = "%s.%s%d@example.com" % (rng.choice(WORDS), rng.choice(WORDS), line)
                words.insert(rng.randrange(len(words)), value)
                matches.append((page, value))
            if line % 5 == 0:
                value = "555-%03d-%04d" % (rng.randrange(200, 999), rng.randrange(10000))
                words.insert(rng.randrange(len(words)), value)
                matches.append((page, value))
            c.drawString(50, y, " ".join(words))
            y -= 16
        c.showPage()
    c.save()
    with open(matches_path, "w") as f:
        for page, value in matches:
            f.write("%d\t%s\n" % (page, value))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
