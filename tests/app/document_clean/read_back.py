#!/usr/bin/python3
"""Opens a cleaned copy with an independent reader and prints what it holds as JSON.

DOCX (python-docx): every body text element with its run's bold flag, and
the header and footer texts. XLSX/XLSM (openpyxl): every non-empty cell as
sheet, coordinate and value (formulas as their text).
"""

import json
import sys


def read_docx(path):
    import docx
    from docx.oxml.ns import qn

    document = docx.Document(path)
    body = []
    for text in document.element.body.iter(qn("w:t")):
        run = text.getparent()
        bold = run.find(qn("w:rPr")) is not None and run.find(qn("w:rPr")).find(qn("w:b")) is not None
        body.append([text.text or "", bold])
    section = document.sections[0]
    return {
        "body": body,
        "header": [p.text for p in section.header.paragraphs],
        "footer": [p.text for p in section.footer.paragraphs],
    }


def read_workbook(path):
    import openpyxl

    workbook = openpyxl.load_workbook(path, keep_vba=path.endswith(".xlsm"))
    cells = []
    for sheet in workbook.worksheets:
        for row in sheet.iter_rows():
            cells += [[sheet.title, cell.coordinate, cell.value] for cell in row if cell.value is not None]
    return {"cells": cells}


def main():
    path = sys.argv[1]
    print(json.dumps(read_docx(path) if path.endswith(".docx") else read_workbook(path)))


if __name__ == "__main__":
    main()
