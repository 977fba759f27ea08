#!/usr/bin/python3
"""Reads a PDF with PyMuPDF, independently of quillet, and prints as JSON:
the page count, each page's text and the number of black filled
rectangles drawn on each page (forms included)."""
import json
import sys

import fitz

doc = fitz.open(sys.argv[1])
pages = []
for page in doc:
    boxes = 0
    for drawing in page.get_drawings():
        fill = drawing.get("fill")
        if fill is not None and all(abs(c) < 1e-6 for c in fill):
            boxes += sum(1 for item in drawing["items"] if item[0] == "re")
    pages.append({"text": page.get_text(), "boxes": boxes})
print(json.dumps({"page_count": doc.page_count, "pages": pages}))
