#!/usr/bin/python3
"""Makes the spreadsheet fixtures in tests/fixtures/.

Run with Debian's python (/usr/bin/python3, for python3-openpyxl) on a
machine with LibreOffice (libreoffice-calc-nogui): the XLS and ODS files are
LibreOffice's own output from flat ODS sources written here (so is the
PDF of letter.pdf; qpdf encrypts it into locked.pdf), the XLSX comes
from openpyxl and the XLSB is written record by record. Tests use only the
committed outputs.

    /usr/bin/python3 scripts/make-fixtures-spreadsheets.py
"""
import os
import pathlib
import shutil
import struct
import subprocess
import tempfile
import zipfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "tests" / "fixtures"

NAMESPACES = (
    'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
    'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
    'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
    'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
    'xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" '
    'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"'
)

STYLES = """<office:automatic-styles>
<number:date-style style:name="N1"><number:year number:style="long"/><number:text>-</number:text>
<number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/>
<number:text> </number:text><number:hours number:style="long"/><number:text>:</number:text>
<number:minutes number:style="long"/></number:date-style>
<number:boolean-style style:name="N2"><number:boolean/></number:boolean-style>
<style:style style:name="date" style:family="table-cell" style:data-style-name="N1"/>
<style:style style:name="bool" style:family="table-cell" style:data-style-name="N2"/>
<style:style style:name="hidden" style:family="table"><style:table-properties table:display="false"/></style:style>
</office:automatic-styles>"""


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def string(text):
    paragraphs = "".join(f"<text:p>{escape(line)}</text:p>" for line in text.split("\n"))
    return f'<table:table-cell office:value-type="string">{paragraphs}</table:table-cell>'


def number(value):
    return f'<table:table-cell office:value-type="float" office:value="{value}"><text:p>{value}</text:p></table:table-cell>'


def formula(expression):
    return f'<table:table-cell table:formula="of:={escape(expression)}"/>'


def date(iso):
    return f'<table:table-cell table:style-name="date" office:value-type="date" office:date-value="{iso}"/>'


def boolean(value):
    word = "true" if value else "false"
    return f'<table:table-cell table:style-name="bool" office:value-type="boolean" office:boolean-value="{word}"/>'


EMPTY = "<table:table-cell/>"


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


def empty_rows(count):
    return f'<table:table-row table:number-rows-repeated="{count}"><table:table-cell/></table:table-row>'


def table(name, rows, hidden=False):
    style = ' table:style-name="hidden"' if hidden else ""
    return f'<table:table table:name="{escape(name)}"{style}>' + "".join(rows) + "</table:table>"


def flat_ods(tables):
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<office:document {NAMESPACES} office:version="1.2" '
        'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">'
        f"{STYLES}<office:body><office:spreadsheet>{''.join(tables)}</office:spreadsheet></office:body>"
        "</office:document>"
    )


def budget():
    """Two sheets: Budget with a header and one row, and an empty Notes."""
    return flat_ods([
        table("Budget", [row(string("Name"), string("Amount")), row(string("Ann"), number("12.5"))]),
        table("Notes", []),
    ])


def mixed():
    """Every kind of cell value, a used range that starts at B3, a hidden
    sheet, and enough distinct strings (some outside Latin-1) that the
    shared string table continues over several records."""
    data = table("Data", [
        empty_rows(2),
        row(EMPTY, string("Name"), string("Value")),
        row(EMPTY, string("text"), string("mail ann@example.com")),
        row(EMPTY, string("integer"), number("42")),
        row(EMPTY, string("fraction"), number("0.25")),
        row(EMPTY, string("negative"), number("-3.5")),
        row(EMPTY, string("large"), number("1234567.891")),
        row(EMPTY, string("date"), date("2024-01-01T12:00:00")),
        row(EMPTY, string("boolean"), boolean(True)),
        row(EMPTY, string("error"), formula("1/0")),
        row(EMPTY, string("formula"), formula('CONCATENATE("a";"b@example.";"org")')),
        row(EMPTY, string("gap"), EMPTY, string("far")),
        row(EMPTY, string("lines"), string("one\ntwo")),
        row(EMPTY, string("unicode"), string("Grüße 日本")),
    ])
    secret = table("Secret", [row(string("token"), string("hidden sheet text"))], hidden=True)
    many = table("Many", [
        row(string(f"item {i:04d} " + ("日本語" if i % 3 == 0 else "plain")), number(str(i))) for i in range(700)
    ])
    return flat_ods([data, secret, many])


def letter():
    """A one-page document with an address in its text, exported to PDF."""
    return flat_ods([table("Letter", [row(string("Dear Dana,")), row(string("please write to dana@example.com"))])])


def convert(source, target_format, workdir):
    profile = pathlib.Path(workdir) / "profile"
    subprocess.run(
        ["soffice", f"-env:UserInstallation=file://{profile}", "--headless", "--convert-to", target_format,
         "--outdir", str(workdir), str(source)],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return pathlib.Path(workdir) / (source.stem + "." + target_format)


def make_xlsx(path):
    import datetime

    import openpyxl

    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Sheet One"
    sheet["A1"] = "Name"
    sheet["B1"] = "When"
    sheet["A2"] = "bob@example.com"
    sheet["B2"] = datetime.datetime(2024, 1, 1, 12, 0)
    sheet["C2"] = True
    sheet["D2"] = 2.5
    hidden = book.create_sheet("Hidden")
    hidden["B2"] = "hidden text"
    hidden.sheet_state = "hidden"
    book.save(path)


# XLSB: BIFF12 records in an Office Open XML package.
def varint(value, limit):
    out = bytearray()
    for _ in range(limit):
        byte = value & 0x7F
        value >>= 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            return bytes(out)
    raise ValueError("too large")


def record(kind, data=b""):
    return varint(kind, 2) + varint(len(data), 4) + data


def wide(text):
    encoded = text.encode("utf-16-le")
    return struct.pack("<I", len(encoded) // 2) + encoded


def cell(column, style=0):
    return struct.pack("<II", column, style)


def make_xlsb(path):
    rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    workbook = (record(0x0083) + record(0x0099, struct.pack("<I", 0)) + record(0x008F)
                + record(0x009C, struct.pack("<II", 0, 1) + wide("rId1") + wide("Numbers"))
                + record(0x009C, struct.pack("<II", 1, 2) + wide("rId2") + wide("Hidden"))
                + record(0x0090) + record(0x0084))
    strings = (record(0x009F, struct.pack("<II", 2, 2)) + record(0x0013, b"\x00" + wide("shared carol@example.com"))
               + record(0x0013, b"\x00" + wide("hidden")) + record(0x00A0))
    styles = (record(0x0296) + record(0x02E7, struct.pack("<I", 1)) + record(0x002C, struct.pack("<H", 164) + wide("yyyy-mm-dd"))
              + record(0x02E8) + record(0x0269, struct.pack("<I", 2))
              + record(0x002F, struct.pack("<HH", 0xFFFF, 0) + bytes(12))
              + record(0x002F, struct.pack("<HH", 0xFFFF, 164) + bytes(12))
              + record(0x026A) + record(0x0297))
    rk_integer = (7 << 2) | 2
    sheet1 = (record(0x0081) + record(0x0091)
              + record(0x0000, struct.pack("<I", 1) + bytes(13))
              + record(0x0007, cell(1) + struct.pack("<I", 0))
              + record(0x0002, cell(2) + struct.pack("<I", rk_integer))
              + record(0x0005, cell(3, 1) + struct.pack("<d", 45292.5))
              + record(0x0000, struct.pack("<I", 2) + bytes(13))
              + record(0x0004, cell(1) + b"\x01")
              + record(0x0003, cell(2) + b"\x2A")
              + record(0x0008, cell(3) + wide("formula text") + bytes(2))
              + record(0x0092) + record(0x0082))
    sheet2 = (record(0x0081) + record(0x0091) + record(0x0000, struct.pack("<I", 0) + bytes(13))
              + record(0x0007, cell(0) + struct.pack("<I", 1)) + record(0x0092) + record(0x0082))
    content_types = (
        '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="bin" ContentType="application/vnd.ms-excel.sheet.binary.macroEnabled.main"/>'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/></Types>')
    package_rels = (
        '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        f'<Relationship Id="rId1" Type="{rel}/officeDocument" Target="xl/workbook.bin"/></Relationships>')
    workbook_rels = (
        '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        f'<Relationship Id="rId1" Type="{rel}/worksheet" Target="worksheets/sheet1.bin"/>'
        f'<Relationship Id="rId2" Type="{rel}/worksheet" Target="worksheets/sheet2.bin"/>'
        f'<Relationship Id="rId3" Type="{rel}/sharedStrings" Target="sharedStrings.bin"/>'
        f'<Relationship Id="rId4" Type="{rel}/styles" Target="styles.bin"/></Relationships>')
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name, data in [("[Content_Types].xml", content_types), ("_rels/.rels", package_rels),
                           ("xl/_rels/workbook.bin.rels", workbook_rels), ("xl/workbook.bin", workbook),
                           ("xl/sharedStrings.bin", strings), ("xl/styles.bin", styles),
                           ("xl/worksheets/sheet1.bin", sheet1), ("xl/worksheets/sheet2.bin", sheet2)]:
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            package.writestr(info, data)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as workdir:
        for name, source, formats in [("budget", budget(), ["ods"]), ("mixed", mixed(), ["ods", "xls"]),
                                      ("letter", letter(), ["pdf"])]:
            flat = pathlib.Path(workdir) / f"{name}.fods"
            flat.write_text(source, encoding="utf-8")
            for target_format in formats:
                shutil.copy(convert(flat, target_format, workdir), OUT / f"{name}.{target_format}")
    # The same letter behind a user password: its text can't be read without it.
    subprocess.run(["qpdf", "--encrypt", "user-secret", "owner-secret", "256", "--", str(OUT / "letter.pdf"),
                    str(OUT / "locked.pdf")], check=True)
    make_xlsx(OUT / "people.xlsx")
    make_xlsb(OUT / "numbers.xlsb")
    for path in sorted(OUT.glob("*")):
        print(f"{path.relative_to(ROOT)}: {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
