#!/usr/bin/env python3
"""Writes a PDF of many pages that all share one content stream and one font,
each page showing an e-mail address: small on disk, long to clean page by
page. Used by the end-to-end tests and the benchmarks; never committed.

Usage: make_many_page_pdf.py OUTPUT PAGES
"""
import sys


def many_page_pdf(pages: int) -> bytes:
    content = b"BT /F1 12 Tf 72 720 Td (write to ann@example.com today) Tj ET"
    # Objects 1..4 are shared; the pages follow from object 5.
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [" + b" ".join(b"%d 0 R" % (5 + i) for i in range(pages)) +
        b"] /Count %d >>" % pages,
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
    ]
    page = b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> /Contents 4 0 R >>"
    objects += [page] * pages
    return pdf_of(objects)


def pdf_of(objects: list) -> bytes:
    """A PDF file of the given object bodies, numbered from 1; object 1 is the catalog."""
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return bytes(out)


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as f:
        f.write(many_page_pdf(int(sys.argv[2])))
