#!/usr/bin/python3
"""Lists the planted values that three independent readers still find in
DOCX and XLSX files (see scripts/make-places-fixtures.py).

For each file given it prints, as one JSON object keyed by the path:
  "opened": whether python-docx or openpyxl could open it,
  "parts":  values in the package's raw parts (each entry unzipped, searched
            as it is and with its XML tags taken out, so text split over
            runs joins up again; a package inside it, such as the workbook
            behind a chart, unzipped in turn, and an OLE object's streams
            read with olefile),
  "reader": values in what python-docx or openpyxl reads from it,
  "pdf":    values in the text pdftotext gets from LibreOffice's PDF of it
            (null when LibreOffice or pdftotext is not installed, or when
            the first argument is --no-pdf).
The planted values are the addresses ending in "@places.example.com" and
the card number 4111111111111111.
"""

import html
import io
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

PLANTED = re.compile(r"[A-Za-z0-9.]*[A-Za-z0-9]@places\.example\.com|4111111111111111|4111 1111 1111 1111")
TAG = re.compile(r"<[^>]*>")


def planted(text):
    return set(PLANTED.findall(text))


def in_parts(path):
    found = set()
    with zipfile.ZipFile(path) as archive:
        for info in archive.infolist():
            data = archive.read(info)
            # A document embedded in this one (the workbook behind a chart) is read as a package of its own.
            if data.startswith(b"PK\x03\x04"):
                found |= in_parts(io.BytesIO(data))
                continue
            # An OLE object (an attached file, a legacy document): every stream, as 8-bit and UTF-16 text.
            if data.startswith(b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"):
                found |= in_compound_file(data)
                continue
            text = data.decode("utf-8", "replace")
            found |= planted(text) | planted(html.unescape(TAG.sub("", text)))
    return found


def in_compound_file(data):
    import olefile

    found = set()
    with olefile.OleFileIO(data) as ole:
        for stream in ole.listdir(streams=True, storages=False):
            content = ole.openstream(stream).read()
            found |= planted(content.decode("latin-1")) | planted(content.decode("utf-16-le", "replace"))
    return found


def docx_texts(path):
    import docx

    document = docx.Document(path)
    texts = []

    def paragraphs(container):
        texts.extend(paragraph.text for paragraph in container.paragraphs)
        for table in getattr(container, "tables", []):
            for row in table.rows:
                for cell in row.cells:
                    paragraphs(cell)

    paragraphs(document)
    for section in document.sections:
        for part in (section.header, section.footer, section.first_page_header, section.first_page_footer,
                     section.even_page_header, section.even_page_footer):
            paragraphs(part)
    core = document.core_properties
    texts += [core.author, core.title, core.subject, core.keywords, core.last_modified_by, core.comments,
              core.category, core.content_status, core.identifier, core.version]
    # Parts python-docx has no model for (notes, comments, properties, relationships) as it loads them.
    for part in document.part.package.iter_parts():
        texts.append(part.blob.decode("utf-8", "replace") if part.content_type.endswith("xml") else "")
        for relationship in part.rels.values():
            if relationship.is_external:
                texts.append(relationship.target_ref)
    return texts


def workbook_texts(path):
    import openpyxl

    workbook = openpyxl.load_workbook(path)
    texts = []
    for name in workbook.sheetnames:
        sheet = workbook[name]
        texts.append(sheet.title)
        for row in sheet.iter_rows():
            for cell in row:
                texts.append(str(cell.value) if cell.value is not None else "")
                if cell.comment is not None:
                    texts.append(cell.comment.text)
                if cell.hyperlink is not None:
                    texts += [cell.hyperlink.target or "", cell.hyperlink.location or ""]
        for header in (sheet.oddHeader, sheet.oddFooter, sheet.evenHeader, sheet.evenFooter):
            texts += [part.text or "" for part in (header.left, header.center, header.right)]
        for validation in sheet.data_validations.dataValidation:
            texts += [validation.prompt or "", validation.promptTitle or "", validation.error or "",
                      validation.errorTitle or ""]
        for chart in sheet._charts:
            if chart.title is not None and chart.title.tx is not None and chart.title.tx.rich is not None:
                for paragraph in chart.title.tx.rich.p:
                    texts += [run.t for run in (paragraph.r or [])]
    for defined in workbook.defined_names.definedName:
        texts += [defined.name, defined.attr_text or ""]
    properties = workbook.properties
    texts += [properties.creator, properties.lastModifiedBy, properties.title, properties.subject,
              properties.keywords, properties.description, properties.category]
    return texts


def in_reader(path):
    texts = docx_texts(path) if path.suffix == ".docx" else workbook_texts(path)
    return set().union(*(planted(text) for text in texts if text))


def in_pdfs(paths):
    """LibreOffice's rendering of every file, read back by pdftotext; None per file when either is missing."""
    office, pdftotext = shutil.which("soffice"), shutil.which("pdftotext")
    if office is None or pdftotext is None:
        return {path: None for path in paths}
    found = {}
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        # Each input under a name of its own: two files may share a name in different folders.
        staged = []
        for index, path in enumerate(paths):
            copy = work / "in" / f"{index}{path.suffix}"
            copy.parent.mkdir(exist_ok=True)
            shutil.copy(path, copy)
            staged.append(copy)
        subprocess.run([office, f"-env:UserInstallation=file://{work}/profile", "--headless", "--norestore",
                        "--convert-to", "pdf", "--outdir", str(work / "out"), *map(str, staged)],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        for path, copy in zip(paths, staged):
            pdf = work / "out" / (copy.stem + ".pdf")
            if not pdf.exists():
                found[path] = ["<LibreOffice could not convert it>"]
                continue
            text = subprocess.run([pdftotext, "-q", str(pdf), "-"], capture_output=True).stdout
            found[path] = sorted(planted(text.decode("utf-8", "replace")))
    return found


def main():
    arguments = sys.argv[1:]
    with_pdf = not (arguments and arguments[0] == "--no-pdf")
    paths = [pathlib.Path(argument) for argument in arguments[0 if with_pdf else 1:]]
    pdfs = in_pdfs(paths) if with_pdf else {path: None for path in paths}
    report = {}
    for path in paths:
        entry = {"opened": True, "parts": sorted(in_parts(path)), "reader": [], "pdf": pdfs[path]}
        try:
            entry["reader"] = sorted(in_reader(path))
        except Exception as error:  # any failure to open is the finding here
            entry["opened"] = False
            entry["reader"] = [f"<{type(error).__name__}: {error}>"]
        report[str(path)] = entry
    print(json.dumps(report))


if __name__ == "__main__":
    main()
