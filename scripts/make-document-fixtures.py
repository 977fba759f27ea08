#!/usr/bin/python3
"""Makes the DOCX and XLSX/XLSM fixtures of the document cleaner tests.

python-docx and openpyxl build real packages; the XML that they cannot
write (hyperlinks, nested tables, tracked changes, footnotes, comments,
inline strings) is then put into the package by hand. Entry times are
fixed so that a rerun gives the same bytes.

Usage: scripts/make-document-fixtures.py [fixtures directory]
"""

import io
import pathlib
import re
import sys
import zipfile

import docx
import openpyxl

FIXED_TIME = (2024, 1, 2, 3, 4, 6)
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
CHANGE = 'w:author="Reviewer" w:date="2024-01-02T03:04:05Z"'


def entries(package):
    with zipfile.ZipFile(io.BytesIO(package)) as archive:
        return [(info.filename, archive.read(info)) for info in archive.infolist()]


def write_package(path, items, stored=(), no_unix_mode=()):
    """Writes (name, bytes) pairs in order; names in `stored` are not compressed."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as archive:
        for name, data in items:
            info = zipfile.ZipInfo(name, FIXED_TIME)
            info.compress_type = zipfile.ZIP_STORED if name in stored else zipfile.ZIP_DEFLATED
            if name in no_unix_mode:
                info.create_system = 0  # made on DOS: no permission bits
            else:
                info.external_attr = 0o640 << 16
            archive.writestr(info, data)
    path.write_bytes(out.getvalue())


def saved(document):
    out = io.BytesIO()
    document.save(out)
    return out.getvalue()


def add_to_part(items, name, anchor, addition):
    """Inserts `addition` before the last `anchor` of entry `name`."""
    for index, (entry, data) in enumerate(items):
        if entry == name:
            text = data.decode("utf-8")
            at = text.rindex(anchor)
            items[index] = (entry, (text[:at] + addition + text[at:]).encode("utf-8"))
            return
    raise KeyError(name)


def run(text, bold=False):
    props = "<w:rPr><w:b/></w:rPr>" if bold else ""
    return f'<w:r>{props}<w:t xml:space="preserve">{text}</w:t></w:r>'


def paragraph(*children):
    return "<w:p>" + "".join(children) + "</w:p>"


def table(*cells):
    return ('<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/></w:tblPr><w:tblGrid><w:gridCol/></w:tblGrid>'
            "<w:tr>" + "".join(f"<w:tc>{cell}</w:tc>" for cell in cells) + "</w:tr></w:tbl>")


BODY = "".join([
    paragraph(run("Write to ann@example.com today", bold=True)),
    paragraph(run("bob.split", bold=True), run("@example.org")),
    paragraph(run("dan@example.com"), run(" and "), run("eve@example.net")),
    paragraph('<w:hyperlink r:id="rIdMail">', run("mail fay@example.com"),
              '<w:hyperlink w:anchor="top">', run("gil@example.com"), "</w:hyperlink></w:hyperlink>"),
    table(paragraph(run("outer ivy@example.com")) + table(paragraph(run("inner hal@example.com"))) + "<w:p/>"),
    paragraph(f'<w:ins w:id="11" {CHANGE}>', run("jon@example.com"), "</w:ins>"),
    paragraph(f'<w:del w:id="12" {CHANGE}><w:r><w:delText>kim@example.com</w:delText></w:r></w:del>'),
    paragraph("<w:sdt><w:sdtPr/><w:sdtContent>", run("lee@example.com"), "</w:sdtContent></w:sdt>"),
    paragraph('<w:r><w:fldChar w:fldCharType="begin"/></w:r>',
              '<w:r><w:instrText xml:space="preserve"> HYPERLINK "mailto:max@example.com" </w:instrText></w:r>',
              '<w:r><w:fldChar w:fldCharType="separate"/></w:r>', run("see above"),
              '<w:r><w:fldChar w:fldCharType="end"/></w:r>'),
    paragraph(run("Noted"), '<w:r><w:footnoteReference w:id="1"/></w:r>'),
    paragraph('<w:commentRangeStart w:id="0"/>', run("Reviewed"), '<w:commentRangeEnd w:id="0"/>',
              '<w:r><w:commentReference w:id="0"/></w:r>'),
    paragraph(run("Tom &amp; Jerry's")),
])

FOOTNOTES = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:footnotes xmlns:w="{W}">'
             '<w:footnote w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>'
             '<w:footnote w:type="continuationSeparator" w:id="0"><w:p><w:r><w:continuationSeparator/>'
             '</w:r></w:p></w:footnote>'
             f'<w:footnote w:id="1">{paragraph(run("Footnote nia@example.com"))}</w:footnote></w:footnotes>')

COMMENTS = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:comments xmlns:w="{W}">'
            f'<w:comment w:id="0" {CHANGE} w:initials="R">{paragraph(run("Comment oto@example.com"))}'
            "</w:comment></w:comments>")

WORD_TYPES = "application/vnd.openxmlformats-officedocument.wordprocessingml"
WORD_RELS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def make_docx(directory):
    document = docx.Document()
    section = document.sections[0]
    section.header.paragraphs[0].text = "Header hdr@example.com"
    section.footer.paragraphs[0].text = "Footer ftr@example.com"
    items = entries(saved(document))
    add_to_part(items, "word/document.xml", "<w:sectPr", BODY)
    add_to_part(items, "word/_rels/document.xml.rels", "</Relationships>",
                f'<Relationship Id="rIdMail" Type="{WORD_RELS}/hyperlink" Target="mailto:fay@example.com" '
                'TargetMode="External"/>'
                f'<Relationship Id="rIdNotes" Type="{WORD_RELS}/footnotes" Target="footnotes.xml"/>'
                f'<Relationship Id="rIdComments" Type="{WORD_RELS}/comments" Target="comments.xml"/>')
    add_to_part(items, "[Content_Types].xml", "</Types>",
                f'<Override PartName="/word/footnotes.xml" ContentType="{WORD_TYPES}.footnotes+xml"/>'
                f'<Override PartName="/word/comments.xml" ContentType="{WORD_TYPES}.comments+xml"/>')
    items += [("word/footnotes.xml", FOOTNOTES.encode()), ("word/comments.xml", COMMENTS.encode())]
    write_package(directory / "docx" / "parts.docx", items)

    plain = docx.Document()
    plain.add_paragraph("Tom & Jerry's notes")
    write_package(directory / "docx" / "plain.docx", entries(saved(plain)))


INLINE_SHEET = ('<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>gus@example.com</t></is></c>'
                '<c r="B1" t="inlineStr"><is><t>Line one\r\nLine two</t></is></c></row></sheetData>')
SUBFOLDER_PART = '<?xml version="1.0" encoding="UTF-8"?>\n<notes><t>hal@example.com</t></notes>'
BOM = b"\xef\xbb\xbf"
SHEET_TYPES = "application/vnd.openxmlformats-officedocument.spreadsheetml"
INLINE_CELL = re.compile(r'<c r="([A-Z]+[0-9]+)" t="inlineStr"><is><t>(.*?)</t></is></c>')
# A formula with its cached text result, which must stay as it is.
FORMULA_CELL = ('<c r="C1" t="str"><f>A1&amp;" &lt;cat@example.com&gt;"</f>'
                '<v>ann@example.com &lt;cat@example.com&gt;</v></c>')


def shared_strings(sheet):
    """Moves the sheet's strings into a shared-string table, as spreadsheet programs store them."""
    strings = []

    def to_shared(match):
        if match.group(2) not in strings:
            strings.append(match.group(2))
        return f'<c r="{match.group(1)}" t="s"><v>{strings.index(match.group(2))}</v></c>'

    cells = len(INLINE_CELL.findall(sheet))
    sheet = INLINE_CELL.sub(to_shared, sheet)
    table = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<sst xmlns="{MAIN}" count="{cells}" '
             f'uniqueCount="{len(strings)}">' + "".join(f"<si><t>{text}</t></si>" for text in strings) + "</sst>")
    return sheet, table


def make_workbook():
    workbook = openpyxl.Workbook()
    sheet = workbook.active
    sheet.title = "People"
    sheet["A1"] = "ann@example.com"
    sheet["A2"] = "ann@example.com"
    sheet["B1"] = 5551234567
    sheet["C1"] = '=A1&" <cat@example.com>"'
    sheet["A3"] = "Tom's list"
    sheet["A4"] = "dee@example.org&eve@example.net"
    sheet["A5"] = "contact"
    sheet["A5"].hyperlink = "mailto:fay@example.com"
    workbook.create_sheet("Inline")
    out = io.BytesIO()
    workbook.save(out)
    items = entries(out.getvalue())
    table = None
    for index, (name, data) in enumerate(items):
        text = data.decode("utf-8")
        if name == "xl/worksheets/sheet1.xml":
            text, table = shared_strings(text)
            text = re.sub(r'<c r="C1">.*?</c>', FORMULA_CELL, text)
        if name == "docProps/core.xml":
            # openpyxl stamps the time of saving.
            text = re.sub(r"(<dcterms:(created|modified)[^>]*>)[^<]*", r"\g<1>2024-01-02T03:04:05Z", text)
        if name == "xl/worksheets/sheet2.xml":
            text = re.sub(r"<sheetData */>|<sheetData>.*?</sheetData>", INLINE_SHEET, text)
        items[index] = (name, text.encode("utf-8"))
    add_to_part(items, "[Content_Types].xml", "</Types>",
                f'<Override PartName="/xl/sharedStrings.xml" ContentType="{SHEET_TYPES}.sharedStrings+xml"/>')
    add_to_part(items, "xl/_rels/workbook.xml.rels", "</Relationships>",
                f'<Relationship Id="rIdStrings" Type="{WORD_RELS}/sharedStrings" Target="sharedStrings.xml"/>')
    # A byte-order mark, which the XML reader never reports, must survive the rewrite.
    items.insert(4, ("xl/sharedStrings.xml", BOM + table.encode("utf-8")))
    items.append(("xl/worksheets/extra/notes.xml", SUBFOLDER_PART.encode()))
    return items


def make_xlsx(directory):
    write_package(directory / "xlsx" / "people.xlsx", make_workbook(), stored={"xl/sharedStrings.xml"},
                  no_unix_mode={"docProps/app.xml"})

    items = make_workbook()
    add_to_part(items, "[Content_Types].xml", "</Types>",
                '<Default Extension="bin" ContentType="application/vnd.ms-office.vbaProject"/>')
    for index, (name, data) in enumerate(items):
        if name == "[Content_Types].xml":
            items[index] = (name, data.replace(f"{SHEET_TYPES}.sheet.main+xml".encode(),
                                               b"application/vnd.ms-excel.sheet.macroEnabled.main+xml"))
    add_to_part(items, "xl/_rels/workbook.xml.rels", "</Relationships>",
                '<Relationship Id="rIdVba" Type="http://schemas.microsoft.com/office/2006/relationships/'
                'vbaProject" Target="vbaProject.bin"/>')
    # Not a real macro project: only its bytes matter here.
    items.append(("xl/vbaProject.bin", bytes(range(256)) * 8))
    write_package(directory / "xlsx" / "macros.xlsm", items)


def main():
    directory = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                             pathlib.Path(__file__).resolve().parent.parent / "tests" / "fixtures")
    for kind in ("docx", "xlsx"):
        (directory / kind).mkdir(parents=True, exist_ok=True)
    make_docx(directory)
    make_xlsx(directory)


if __name__ == "__main__":
    main()
