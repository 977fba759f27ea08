#!/usr/bin/python3
"""Prints, as JSON, what independent tools read from every place of a PDF
that can hold text: pdftotext's page text, the objects as qpdf writes them
uncompressed, pdfinfo's information and XMP, the files pdfdetach saves,
and PyMuPDF's annotations, form fields, outline and metadata."""
import json
import os
import subprocess
import sys
import tempfile

import fitz


def run(*args):
    return subprocess.run(args, capture_output=True, check=False).stdout.decode("utf-8", "replace")


path = sys.argv[1]
out = {
    "pdftotext": run("pdftotext", "-q", "-enc", "UTF-8", path, "-"),
    "qpdf": run("qpdf", "--qdf", "--object-streams=disable", path, "-"),
    "pdfinfo": run("pdfinfo", path) + run("pdfinfo", "-meta", path),
    "qpdf_check": subprocess.run(["qpdf", "--check", path], capture_output=True).returncode,
}
with tempfile.TemporaryDirectory() as saved:
    run("pdfdetach", "-saveall", "-o", saved, path)
    attachments = ""
    for name in sorted(os.listdir(saved)):
        with open(os.path.join(saved, name), "rb") as f:
            attachments += name + "\n" + f.read().decode("utf-8", "replace")
    out["pdfdetach"] = attachments
doc = fitz.open(path)
mupdf = []
for page in doc:
    mupdf.append(page.get_text())
    for annot in page.annots():
        mupdf.append(json.dumps(annot.info))
        mupdf.append(annot.get_text() if hasattr(annot, "get_text") else "")
    for link in page.get_links():
        mupdf.append(link.get("uri") or "")
    for widget in page.widgets():
        mupdf.append("%s %s" % (widget.field_name, widget.field_value))
mupdf.append(json.dumps(doc.metadata))
mupdf.append(doc.get_xml_metadata())
mupdf.append(json.dumps(doc.get_toc()))
for i in range(doc.embfile_count()):
    mupdf.append(doc.embfile_get(i).decode("utf-8", "replace"))
out["mupdf"] = "\n".join(mupdf)
# PyMuPDF's bindings print their own notes on exit: the answer goes out
# first, flushed, and the reader takes the first line.
sys.stdout.write(json.dumps(out) + "\n")
sys.stdout.flush()
os._exit(0)
