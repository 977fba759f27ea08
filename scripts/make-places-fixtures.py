#!/usr/bin/python3
"""Makes the "places" fixtures: a DOCX and an XLSX with one distinct e-mail
address planted in each place where such a file can hold the user's text,
and (when LibreOffice is installed) the same two files saved again by
LibreOffice, which writes its own kind of package.

Every planted address ends in "@places.example.com" and its local part names
the place (body.text@..., header.text@...), so a reader of a cleaned copy
can both list what survived and say where it came from. The card number
4111111111111111 is planted as a number in the workbook.

python-docx and openpyxl build the packages; the XML they cannot write
(footnotes, endnotes, comments, text boxes, tracked changes, fields, content
controls, custom properties, chart titles ...) is put in by hand. Entry
times are fixed so that a rerun gives the same bytes.

Usage: scripts/make-places-fixtures.py [fixtures directory]
"""

import base64
import io
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

import docx
from docx.enum.style import WD_STYLE_TYPE
from docx.oxml.ns import qn
import openpyxl
from openpyxl.chart import BarChart, Reference
from openpyxl.comments import Comment
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.worksheet.datavalidation import DataValidation
from openpyxl.worksheet.filters import CustomFilter, CustomFilters, FilterColumn

FIXED_TIME = (2024, 1, 2, 3, 4, 6)
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
RELS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
WORD_TYPES = "application/vnd.openxmlformats-officedocument.wordprocessingml"
# Who made the tracked changes and wrote the comment, by sign-in name.
CHANGE = 'w:author="change.author@places.example.com" w:date="2024-01-02T03:04:05Z"'
DOMAIN = "@places.example.com"
CARD = "4111111111111111"
# A 1x1 transparent PNG, for the picture whose alternative text is planted.
PIXEL = base64.b64decode(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==")


def value(place):
    return place + DOMAIN


def entries(package):
    with zipfile.ZipFile(io.BytesIO(package)) as archive:
        return [(info.filename, archive.read(info)) for info in archive.infolist()]


def package_bytes(items):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as archive:
        for name, data in items:
            info = zipfile.ZipInfo(name, FIXED_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o640 << 16
            archive.writestr(info, data)
    return out.getvalue()


def saved(document):
    out = io.BytesIO()
    document.save(out)
    return out.getvalue()


def edit(items, name, change):
    for index, (entry, data) in enumerate(items):
        if entry == name:
            items[index] = (entry, change(data.decode("utf-8")).encode("utf-8"))
            return
    raise KeyError(name)


def insert_before(items, name, anchor, addition):
    def change(text):
        at = text.rindex(anchor)
        return text[:at] + addition + text[at:]
    edit(items, name, change)


def fixed_dates(text):
    return re.sub(r"(<dcterms:(created|modified)[^>]*>)[^<]*", r"\g<1>2024-01-02T03:04:05Z", text)


def run(text):
    return f'<w:r><w:t xml:space="preserve">{text}</w:t></w:r>'


def paragraph(*children):
    return "<w:p>" + "".join(children) + "</w:p>"


def notes(kind, text):
    """A footnotes or endnotes part with its two separators and one note."""
    return (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:{kind}s xmlns:w="{W}">'
            f'<w:{kind} w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p></w:{kind}>'
            f'<w:{kind} w:type="continuationSeparator" w:id="0"><w:p><w:r><w:continuationSeparator/></w:r>'
            f'</w:p></w:{kind}><w:{kind} w:id="1">{paragraph(run(text))}</w:{kind}></w:{kind}s>')


TEXT_BOX = (
    '<w:r><mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">'
    '<mc:Choice xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" Requires="wps">'
    '<w:drawing><wp:anchor xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
    'distT="0" distB="0" distL="0" distR="0" simplePos="0" relativeHeight="1" behindDoc="0" locked="0" '
    'layoutInCell="1" allowOverlap="1"><wp:simplePos x="0" y="0"/>'
    '<wp:positionH relativeFrom="column"><wp:posOffset>0</wp:posOffset></wp:positionH>'
    '<wp:positionV relativeFrom="paragraph"><wp:posOffset>0</wp:posOffset></wp:positionV>'
    '<wp:extent cx="2000000" cy="500000"/><wp:wrapNone/><wp:docPr id="20" name="Text Box 20"/>'
    '<a:graphic xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">'
    '<a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><wps:wsp>'
    '<wps:cNvSpPr txBox="1"/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="2000000" cy="500000"/></a:xfrm>'
    '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></wps:spPr>'
    f'<wps:txbx><w:txbxContent>{paragraph(run(value("text.box")))}</w:txbxContent></wps:txbx>'
    '<wps:bodyPr/></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice>'
    '<mc:Fallback><w:pict><v:shape xmlns:v="urn:schemas-microsoft-com:vml" style="width:160pt;height:40pt">'
    f'<v:textbox><w:txbxContent>{paragraph(run(value("vml.text.box")))}</w:txbxContent></v:textbox>'
    '</v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r>')

# A chart drawn from data of its own: its title, and the series name and
# category label its cache keeps.
C = "http://schemas.openxmlformats.org/drawingml/2006/chart"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
CHART_RUN = (
    '<w:r><w:drawing><wp:inline xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing">'
    '<wp:extent cx="3000000" cy="2000000"/><wp:docPr id="30" name="Chart 30"/>'
    f'<a:graphic xmlns:a="{A}"><a:graphicData uri="{C}">'
    f'<c:chart xmlns:c="{C}" xmlns:r="{RELS}" r:id="rIdChart"/></a:graphicData></a:graphic>'
    '</wp:inline></w:drawing></w:r>')


def chart_cache(formula, text):
    return (f'<c:strRef><c:f>{formula}</c:f><c:strCache><c:ptCount val="1"/><c:pt idx="0"><c:v>{text}</c:v>'
            '</c:pt></c:strCache></c:strRef>')


CHART = (
    f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<c:chartSpace xmlns:c="{C}" xmlns:a="{A}" xmlns:r="{RELS}">'
    f'<c:chart><c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>{value("chart.title")}</a:t></a:r></a:p>'
    '</c:rich></c:tx><c:overlay val="0"/></c:title><c:autoTitleDeleted val="0"/><c:plotArea><c:layout/>'
    '<c:barChart><c:barDir val="col"/><c:grouping val="clustered"/><c:varyColors val="0"/>'
    f'<c:ser><c:idx val="0"/><c:order val="0"/><c:tx>{chart_cache("Sheet1!$B$1", value("chart.series"))}</c:tx>'
    f'<c:cat>{chart_cache("Sheet1!$A$2", value("chart.category"))}</c:cat>'
    '<c:val><c:numRef><c:f>Sheet1!$B$2</c:f><c:numCache><c:formatCode>General</c:formatCode><c:ptCount val="1"/>'
    '<c:pt idx="0"><c:v>5</c:v></c:pt></c:numCache></c:numRef></c:val></c:ser>'
    '<c:axId val="1"/><c:axId val="2"/></c:barChart>'
    '<c:catAx><c:axId val="1"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/>'
    '<c:axPos val="b"/><c:crossAx val="2"/></c:catAx>'
    '<c:valAx><c:axId val="2"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/>'
    '<c:axPos val="l"/><c:crossAx val="1"/></c:valAx></c:plotArea><c:legend><c:legendPos val="r"/></c:legend>'
    '<c:plotVisOnly val="1"/></c:chart><c:externalData r:id="rIdData"><c:autoUpdate val="0"/></c:externalData>'
    '</c:chartSpace>')
CHART_RELS = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
              '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
              f'<Relationship Id="rIdData" Type="{RELS}/package" '
              'Target="../embeddings/Microsoft_Excel_Worksheet.xlsx"/></Relationships>')


def chart_workbook():
    """The workbook Word keeps behind a chart, holding the chart's data."""
    workbook = openpyxl.Workbook()
    sheet = workbook.active
    sheet.title = "Sheet1"
    sheet["A2"] = value("chart.category")
    sheet["B1"] = value("chart.series")
    sheet["B2"] = 5
    sheet["A4"] = value("embedded.cell")
    out = io.BytesIO()
    workbook.save(out)
    items = entries(out.getvalue())
    edit(items, "docProps/core.xml", fixed_dates)
    return package_bytes(items)

# A text file attached to the document as an icon: an OLE "Package" object,
# whose native data stream holds the file.
OLE_OBJECT = (
    '<w:p><w:r><w:object xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office" '
    f'xmlns:r="{RELS}" w:dxaOrig="1440" w:dyaOrig="1440"><v:shape id="_x0000_i1025" type="#_x0000_t75" '
    'style="width:72pt;height:72pt" o:ole=""><v:imagedata r:id="rIdOlePicture" o:title=""/></v:shape>'
    '<o:OLEObject Type="Embed" ProgID="Package" ShapeID="_x0000_i1025" DrawAspect="Icon" ObjectID="_1700000001" '
    'r:id="rIdOle"/></w:object></w:r></w:p>')


def compound_file(stream_name, stream):
    """An OLE2 compound file holding one stream (version 3, 512-byte
    sectors; the stream padded to 4096 bytes so that it is a regular one)."""
    sector = 512
    stream = stream.ljust(max(4096, -(-len(stream) // sector) * sector), b"\0")
    stream_sectors = len(stream) // sector
    free, end, fat_sector = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD
    header = (b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + bytes(16) +
              struct.pack("<HHHHH6xIIIIIIIII", 0x3E, 3, 0xFFFE, 9, 6, 0, 1, 1, 0, 4096, end, 0, end, 0) +
              struct.pack("<I", 0) + struct.pack("<I", free) * 108)
    fat = [fat_sector, end] + [3 + i if i + 1 < stream_sectors else end for i in range(stream_sectors - 1)] + [end]
    fat = fat[:2 + stream_sectors]
    fat = struct.pack(f"<{len(fat)}I", *fat) + struct.pack("<I", free) * (128 - len(fat))

    def entry(name, kind, child, start, size):
        encoded = name.encode("utf-16-le")
        return (encoded.ljust(64, b"\0") + struct.pack("<HBB", len(encoded) + 2, kind, 1) +
                struct.pack("<III", free, free, child) + bytes(16 + 4 + 16) + struct.pack("<III", start, size, 0))

    directory = (entry("Root Entry", 5, 1, end, 0) + entry(stream_name, 2, free, 2, len(stream)) +
                 bytes(128) * 2)
    return header + fat + directory + stream


def ole_package(file_name, content):
    """An OLE "Package" object's native data: the attached file."""
    name = file_name.encode() + b"\0"
    path = b"C:\\Users\\Public\\" + name
    native = (struct.pack("<H", 2) + name + path + struct.pack("<I", 0x00030000) +
              struct.pack("<I", len(path)) + path + struct.pack("<I", len(content)) + content)
    return compound_file("\x01Ole10Native", struct.pack("<I", len(native)) + native)


BODY = "".join([
    paragraph(run("Body: " + value("body.text"))),
    # A formatting change inside the address: two runs hold one value.
    paragraph(run("Split: split.runs"), '<w:r><w:rPr><w:b/></w:rPr><w:t>@places.example.com</w:t></w:r>'),
    paragraph('<w:hyperlink r:id="rIdMail">', run("write to us"), "</w:hyperlink>"),
    paragraph(f'<w:ins w:id="11" {CHANGE}>', run(value("tracked.insertion")), "</w:ins>"),
    paragraph(f'<w:del w:id="12" {CHANGE}><w:r><w:delText>{value("tracked.deletion")}</w:delText></w:r></w:del>'),
    paragraph('<w:r><w:fldChar w:fldCharType="begin"/></w:r>',
              f'<w:r><w:instrText xml:space="preserve"> HYPERLINK "mailto:{value("field.code")}" </w:instrText></w:r>',
              '<w:r><w:fldChar w:fldCharType="separate"/></w:r>', run("the field"),
              '<w:r><w:fldChar w:fldCharType="end"/></w:r>'),
    paragraph('<w:sdt><w:sdtPr><w:alias w:val="Contact"/></w:sdtPr><w:sdtContent>',
              run(value("content.control")), "</w:sdtContent></w:sdt>"),
    paragraph(run("Noted"), '<w:r><w:footnoteReference w:id="1"/></w:r>',
              '<w:r><w:endnoteReference w:id="1"/></w:r>'),
    paragraph('<w:commentRangeStart w:id="0"/>', run("Reviewed"), '<w:commentRangeEnd w:id="0"/>',
              '<w:r><w:commentReference w:id="0"/></w:r>'),
    paragraph(TEXT_BOX),
    paragraph(CHART_RUN),
    # A range only one user may edit, named by sign-in name.
    paragraph(f'<w:permStart w:id="40" w:ed="{value("permission.user")}"/>', run("Editable"), '<w:permEnd w:id="40"/>'),
    # A legacy text form field: its default text and its help texts.
    paragraph('<w:r><w:fldChar w:fldCharType="begin"><w:ffData><w:name w:val="Text1"/><w:enabled/>'
              f'<w:calcOnExit w:val="0"/><w:helpText w:type="text" w:val="{value("form.help")}"/>'
              f'<w:statusText w:type="text" w:val="{value("form.status")}"/>'
              f'<w:textInput><w:default w:val="{value("form.default")}"/></w:textInput></w:ffData></w:fldChar></w:r>',
              '<w:r><w:instrText xml:space="preserve"> FORMTEXT </w:instrText></w:r>',
              '<w:r><w:fldChar w:fldCharType="separate"/></w:r>', run("filled in"),
              '<w:r><w:fldChar w:fldCharType="end"/></w:r>'),
    # A legacy drop-down form field shows its chosen entry, which only its list holds.
    paragraph('<w:r><w:fldChar w:fldCharType="begin"><w:ffData><w:name w:val="Drop1"/><w:enabled/>'
              '<w:calcOnExit w:val="0"/><w:ddList><w:result w:val="1"/><w:listEntry w:val="first"/>'
              f'<w:listEntry w:val="{value("form.list.entry")}"/></w:ddList></w:ffData></w:fldChar></w:r>',
              '<w:r><w:instrText xml:space="preserve"> FORMDROPDOWN </w:instrText></w:r>',
              '<w:r><w:fldChar w:fldCharType="separate"/></w:r>', '<w:r><w:fldChar w:fldCharType="end"/></w:r>'),
    # A drop-down content control: the entries it offers.
    paragraph('<w:sdt><w:sdtPr><w:alias w:val="Reviewer"/><w:dropDownList><w:listItem w:displayText="Choose" '
              f'w:value="none"/><w:listItem w:displayText="{value("control.list.item")}" '
              f'w:value="{value("control.list.value")}"/></w:dropDownList></w:sdtPr><w:sdtContent>',
              run("Choose"), "</w:sdtContent></w:sdt>"),
    # An equation.
    paragraph('<m:oMath xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math"><m:r><m:t>'
              f'{value("equation")}</m:t></m:r></m:oMath>'),
    paragraph(run("Attached:")),
    OLE_OBJECT,
    paragraph('<w:r><w:pict><v:shape xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office" '
              'id="_x0000_i1026" type="#_x0000_t75" style="width:300pt;height:120pt">'
              f'<v:imagedata xmlns:r="{RELS}" r:id="rIdEmf" o:title=""/></v:shape></w:pict></w:r>'),
    # HTML that Word reads into the body where the document says so.
    f'<w:altChunk xmlns:r="{RELS}" r:id="rIdChunk"/>',
    # A numbered paragraph whose label carries text of its own.
    paragraph('<w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="90"/></w:numPr></w:pPr>', run("Numbered")),
])

def emf_text_record(x, y, text, advance):
    """EMR_EXTTEXTOUTW: `text` drawn from (x, y), each character `advance` wide."""
    string = text.encode("utf-16-le")
    string += bytes(-len(string) % 4)
    size = 76 + len(string) + 4 * len(text)
    return (struct.pack("<II4i", 84, size, x, y - 20, x + advance * len(text), y) +
            struct.pack("<Iff", 1, 1.0, 1.0) +
            struct.pack("<iiIII4iI", x, y, len(text), 76, 0, 0, 0, 1000, 1000, 76 + len(string)) +
            string + struct.pack(f"<{len(text)}I", *([advance] * len(text))))


def emf_picture(*lines):
    """An enhanced metafile that draws each (x, y, text, per_character)
    line as text: in one record, or one record per character as some
    programs draw it."""
    # A monospaced font 20 units high: its characters are 12 units wide.
    advance = 12
    face = "Liberation Mono".encode("utf-16-le").ljust(64, b"\0")
    records = (struct.pack("<III", 82, 104, 1) + struct.pack("<5i8B", -20, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 49) +
               face + struct.pack("<III", 37, 12, 1))
    count = 2
    for x, y, text, per_character in lines:
        pieces = list(text) if per_character else [text]
        for piece in pieces:
            records += emf_text_record(x, y, piece, advance)
            x += advance * len(piece)
            count += 1
    end = struct.pack("<IIIII", 14, 20, 0, 16, 20)
    size = 108 + len(records) + len(end)
    header = (struct.pack("<II4i4i", 1, 108, 0, 0, 999, 399, 0, 0, 26400, 10560) +
              struct.pack("<IIIIHHIII", 0x464D4520, 0x10000, size, count + 2, 2, 0, 0, 0, 0) +
              struct.pack("<iiii", 1000, 400, 264, 106) + struct.pack("<III", 0, 0, 0) +
              struct.pack("<II", 264000, 105600))
    return header + records + end


# A picture of a pasted range, drawing its text: the value one character at a time.
EMF_PICTURE = emf_picture((20, 100, "Owner:", False), (120, 100, value("picture.text"), True))


# WordArt, as watermarks are drawn in a header: the text is an attribute.
WATERMARK = (
    '<w:p><w:r><w:pict><v:shape xmlns:v="urn:schemas-microsoft-com:vml" id="PowerPlusWaterMarkObject" '
    'type="#_x0000_t136" style="position:absolute;width:400pt;height:100pt;rotation:315" fillcolor="silver" '
    f'stroked="f"><v:textpath style="font-family:&quot;Calibri&quot;" string="{value("watermark")}"/>'
    '</v:shape></w:pict></w:r></w:p>')

# A list whose number label reads "<address> 1".
NUMBERING = (f'<w:abstractNum w:abstractNumId="90"><w:multiLevelType w:val="singleLevel"/><w:lvl w:ilvl="0">'
             f'<w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="{value("list.numbering")} %1"/>'
             '<w:lvlJc w:val="left"/></w:lvl></w:abstractNum>')

# A mail merge's data source, with the user its connection signs in as.
MAIL_MERGE = ('<w:mailMerge><w:mainDocumentType w:val="formLetters"/><w:linkToQuery/><w:dataType w:val="native"/>'
              '<w:connectString w:val="Provider=Microsoft.ACE.OLEDB.12.0;User ID='
              f'{value("mail.merge.user")};Data Source=contacts.xlsx"/>'
              f'<w:query w:val="SELECT * FROM `Sheet1$` WHERE owner = \'{value("mail.merge.query")}\'"/>'
              '</w:mailMerge>')

COMMENTS = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:comments xmlns:w="{W}">'
            f'<w:comment w:id="0" {CHANGE} w:initials="R">{paragraph(run(value("comment")))}'
            "</w:comment></w:comments>")

# The comment's author with the sign-in name Word keeps for them.
W15 = "http://schemas.microsoft.com/office/word/2012/wordml"
PEOPLE = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w15:people xmlns:w15="{W15}">'
          f'<w15:person w15:author="{value("change.author")}"><w15:presenceInfo w15:providerId="AD" '
          f'w15:userId="{value("person.user.id")}"/></w15:person></w15:people>')

CUSTOM_PROPS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/custom-properties" '
    'xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">'
    '<property fmtid="{D5CDD505-2E9C-101B-9397-08002B2CF9AE}" pid="2" name="Owner">'
    f'<vt:lpwstr>{value("custom.property")}</vt:lpwstr></property></Properties>')


def core_properties(properties):
    properties.author = value("core.author")
    properties.title = value("core.title")
    properties.subject = value("core.subject")
    properties.keywords = value("core.keywords")
    properties.last_modified_by = value("core.modified.by")
    properties.comments = value("core.description")


def make_docx():
    document = docx.Document()
    section = document.sections[0]
    section.header.paragraphs[0].text = "Header " + value("header")
    section.footer.paragraphs[0].text = "Footer " + value("footer")
    document.add_picture(io.BytesIO(PIXEL))
    # A table with alternative text of its own.
    table = document.add_table(rows=1, cols=1)
    table.cell(0, 0).text = "Cell"
    table._tbl.tblPr.append(table._tbl.tblPr.makeelement(qn("w:tblCaption"), {qn("w:val"): value("table.caption")}))
    table._tbl.tblPr.append(table._tbl.tblPr.makeelement(qn("w:tblDescription"),
                                                         {qn("w:val"): value("table.description")}))
    # A paragraph style the user named.
    style = document.styles.add_style(value("style.name"), WD_STYLE_TYPE.PARAGRAPH)
    document.add_paragraph("Styled", style=style)
    core_properties(document.core_properties)
    items = entries(saved(document))
    # The picture's name (often its file's), alternative text and title.
    edit(items, "word/document.xml", lambda text: re.sub(
        r'<wp:docPr id="(\d+)" name="([^"]*)"/>',
        rf'<wp:docPr id="\1" name="{value("image.name")}" descr="{value("image.alt")}" '
        rf'title="{value("image.title")}"/>', text))
    insert_before(items, "word/document.xml", "<w:sectPr", BODY)
    insert_before(items, "word/_rels/document.xml.rels", "</Relationships>",
                  f'<Relationship Id="rIdMail" Type="{RELS}/hyperlink" Target="mailto:{value("hyperlink.target")}" '
                  'TargetMode="External"/>'
                  f'<Relationship Id="rIdNotes" Type="{RELS}/footnotes" Target="footnotes.xml"/>'
                  f'<Relationship Id="rIdEnd" Type="{RELS}/endnotes" Target="endnotes.xml"/>'
                  f'<Relationship Id="rIdComments" Type="{RELS}/comments" Target="comments.xml"/>'
                  '<Relationship Id="rIdPeople" Type="http://schemas.microsoft.com/office/2011/relationships/people" '
                  'Target="people.xml"/>'
                  f'<Relationship Id="rIdChart" Type="{RELS}/chart" Target="charts/chart1.xml"/>'
                  f'<Relationship Id="rIdOle" Type="{RELS}/oleObject" Target="embeddings/oleObject1.bin"/>'
                  f'<Relationship Id="rIdOlePicture" Type="{RELS}/image" Target="media/attached.png"/>'
                  f'<Relationship Id="rIdEmf" Type="{RELS}/image" Target="media/range.emf"/>'
                  f'<Relationship Id="rIdChunk" Type="{RELS}/aFChunk" Target="chunk.htm"/>')
    insert_before(items, "word/header1.xml", "</w:hdr>", WATERMARK)
    # Abstract numberings come before the numberings that use them.
    edit(items, "word/numbering.xml", lambda text: text.replace("<w:num ", NUMBERING + "<w:num ", 1))
    insert_before(items, "word/numbering.xml", "</w:numbering>",
                  '<w:num w:numId="90"><w:abstractNumId w:val="90"/></w:num>')
    insert_before(items, "word/settings.xml", "<w:defaultTabStop", MAIL_MERGE)
    # A document variable, kept in the settings.
    insert_before(items, "word/settings.xml", "<w:rsids>",
                  f'<w:docVars><w:docVar w:name="Owner" w:val="{value("document.variable")}"/></w:docVars>')
    insert_before(items, "_rels/.rels", "</Relationships>",
                  f'<Relationship Id="rIdCustom" Type="{RELS}/custom-properties" Target="docProps/custom.xml"/>')
    insert_before(items, "[Content_Types].xml", "</Types>",
                  f'<Override PartName="/word/footnotes.xml" ContentType="{WORD_TYPES}.footnotes+xml"/>'
                  f'<Override PartName="/word/endnotes.xml" ContentType="{WORD_TYPES}.endnotes+xml"/>'
                  f'<Override PartName="/word/comments.xml" ContentType="{WORD_TYPES}.comments+xml"/>'
                  f'<Override PartName="/word/people.xml" ContentType="{WORD_TYPES}.people+xml"/>'
                  '<Override PartName="/word/charts/chart1.xml" '
                  'ContentType="application/vnd.openxmlformats-officedocument.drawingml.chart+xml"/>'
                  '<Default Extension="bin" ContentType="application/vnd.openxmlformats-officedocument.oleObject"/>'
                  '<Default Extension="emf" ContentType="image/x-emf"/>'
                  '<Override PartName="/word/chunk.htm" ContentType="text/html"/>'
                  '<Default Extension="xlsx" '
                  'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"/>'
                  '<Override PartName="/docProps/custom.xml" '
                  'ContentType="application/vnd.openxmlformats-officedocument.custom-properties+xml"/>')
    insert_before(items, "docProps/app.xml", "</Properties>", f"<Company>{value('app.company')}</Company>")
    edit(items, "docProps/core.xml", fixed_dates)
    items += [("word/footnotes.xml", notes("footnote", "Footnote " + value("footnote")).encode()),
              ("word/endnotes.xml", notes("endnote", "Endnote " + value("endnote")).encode()),
              ("word/comments.xml", COMMENTS.encode()),
              ("word/people.xml", PEOPLE.encode()),
              ("word/charts/chart1.xml", CHART.encode()),
              ("word/charts/_rels/chart1.xml.rels", CHART_RELS.encode()),
              ("word/embeddings/Microsoft_Excel_Worksheet.xlsx", chart_workbook()),
              ("word/embeddings/oleObject1.bin",
               ole_package("keys.txt", f"login {value('attached.file')}\r\npassword hunter2\r\n".encode())),
              ("word/media/attached.png", PIXEL),
              ("word/media/range.emf", EMF_PICTURE),
              ("word/chunk.htm", f"<html><body><p>Chunk {value('html.chunk')}</p></body></html>".encode()),
              ("docProps/custom.xml", CUSTOM_PROPS.encode())]
    return package_bytes(items)


def make_xlsx():
    workbook = openpyxl.Workbook()
    sheet = workbook.active
    sheet.title = "Contacts"
    sheet["A1"] = value("cell")
    sheet["A2"] = int(CARD)
    # The formula's text holds one value and its cached result another.
    sheet["A3"] = f'=LEN("{value("formula.text")}")'
    sheet["A4"] = '=CONCATENATE("formula.result","@places.example.com")'
    sheet["A5"] = "mail us"
    sheet["A5"].hyperlink = "mailto:" + value("hyperlink.target")
    sheet["A6"] = "see the note"
    sheet["A6"].comment = Comment("Note " + value("comment"), value("comment.author"))
    # A formula that refers to the sheet whose name is planted.
    sheet["A7"] = f"='{value('sheet.name')}'!A1"
    sheet.oddHeader.center.text = value("header")
    sheet.oddFooter.center.text = value("footer")
    # A list of allowed values, each offered in the cell's drop-down.
    validation = DataValidation(type="list", formula1=f'"yes,no,{value("validation.list")}"', showInputMessage=True, showErrorMessage=True,
                                promptTitle="Ask", prompt=value("validation.prompt"),
                                errorTitle="No", error=value("validation.error"))
    sheet.add_data_validation(validation)
    validation.add("B1")
    for row in range(1, 4):
        sheet.cell(row=row, column=3, value=row)
    chart = BarChart()
    chart.title = value("chart.title")
    chart.add_data(Reference(sheet, min_col=3, min_row=1, max_row=3))
    sheet.add_chart(chart, "E2")
    # A filter on the first column keeps the values it shows.
    sheet.auto_filter.ref = "A1:C7"
    sheet.auto_filter.add_filter_column(0, [value("filter.value")])
    sheet.auto_filter.filterColumn.append(FilterColumn(colId=2, customFilters=CustomFilters(
        customFilter=[CustomFilter(operator="equal", val=value("custom.filter"))])))
    named = workbook.create_sheet(value("sheet.name")[:31])
    named["A1"] = 1
    workbook.defined_names.append(DefinedName("Contact", attr_text=f'"{value("defined.name")}"'))
    properties = workbook.properties
    properties.creator = value("core.creator")
    properties.lastModifiedBy = value("core.modified.by")
    properties.title = value("core.title")
    properties.subject = value("core.subject")
    properties.keywords = value("core.keywords")
    properties.description = value("core.description")
    out = io.BytesIO()
    workbook.save(out)
    items = entries(out.getvalue())
    # openpyxl writes no cached results; the second formula gets one as a spreadsheet program would.
    edit(items, "xl/worksheets/sheet1.xml", lambda text: text.replace(
        '<c r="A4"><f>', '<c r="A4" t="str"><f>').replace(
        '"@places.example.com")</f><v></v>', f'"@places.example.com")</f><v>{value("formula.result")}</v>').replace(
        '"@places.example.com")</f><v/>', f'"@places.example.com")</f><v>{value("formula.result")}</v>'))
    # Text in the legacy drawing of the comment's shape.
    edit(items, "xl/drawings/commentsDrawing1.vml", lambda text: text.replace(
        "</ns0:textbox>", f"<div>{value('vml.text')}</div></ns0:textbox>", 1))
    # A text box drawn beside the chart.
    insert_before(items, "xl/drawings/drawing1.xml", "</wsDr>", SHAPE)
    # The people of threaded comments, and a database connection whose
    # connection string names its user.
    insert_before(items, "xl/_rels/workbook.xml.rels", "</Relationships>",
                  '<Relationship Id="rIdPersons" Type="http://schemas.microsoft.com/office/2017/10/relationships/person" '
                  'Target="persons/person.xml"/>'
                  '<Relationship Id="rIdConnections" '
                  'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/connections" '
                  'Target="connections.xml"/>')
    insert_before(items, "[Content_Types].xml", "</Types>",
                  '<Override PartName="/xl/persons/person.xml" ContentType="application/vnd.ms-excel.person+xml"/>'
                  '<Override PartName="/xl/connections.xml" '
                  'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.connections+xml"/>')
    items += [("xl/persons/person.xml", PERSONS.encode()), ("xl/connections.xml", CONNECTIONS.encode())]
    # Who has the workbook reserved for editing.
    edit(items, "xl/workbook.xml", lambda text: text.replace(
        "<workbookPr/>", f'<fileSharing userName="{value("sharing.user")}"/><workbookPr/>', 1))
    edit(items, "docProps/core.xml", fixed_dates)
    return package_bytes(items)


SHAPE = ('<twoCellAnchor xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><from><col>1</col><colOff>0</colOff><row>20</row>'
         '<rowOff>0</rowOff></from><to><col>4</col><colOff>0</colOff>'
         '<row>23</row><rowOff>0</rowOff></to><sp macro="" textlink="">'
         '<nvSpPr><cNvPr id="40" name="TextBox 40"/><cNvSpPr txBox="1"/></nvSpPr>'
         '<spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="2000000" cy="500000"/></a:xfrm>'
         '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></spPr><txBody><a:bodyPr/><a:lstStyle/>'
         f'<a:p><a:r><a:t>{value("text.box")}</a:t></a:r></a:p></txBody></sp><clientData/>'
         '</twoCellAnchor>')

PERSONS = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
           '<personList xmlns="http://schemas.microsoft.com/office/spreadsheetml/2018/threadedcomments">'
           f'<person displayName="{value("person.name")}" id="{{6B3A0F52-0C4A-4B8E-9E0E-2F1C3D4B5A69}}" '
           f'userId="{value("person.user.id")}" providerId="AD"/></personList>')

CONNECTIONS = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
               '<connections xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
               '<connection id="1" name="Sales" type="1" refreshedVersion="6" savePassword="1">'
               '<dbPr connection="Driver={ODBC Driver 18 for SQL Server};Server=db.example.com;'
               f'Uid={value("connection.user")};Pwd=Sales2024;Database=sales" '
               'command="SELECT region, total FROM orders"/></connection></connections>')


def libreoffice_copy(source, target, filter_name):
    """Saves `source` again through LibreOffice into `target`; False when LibreOffice isn't installed."""
    office = shutil.which("soffice")
    if office is None:
        return False
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        (work / "in").mkdir()
        staged = work / "in" / source.name
        shutil.copy(source, staged)
        subprocess.run([office, f"-env:UserInstallation=file://{work}/profile", "--headless", "--norestore",
                        "--convert-to", f"{source.suffix[1:]}:{filter_name}", "--outdir", str(work / "out"),
                        str(staged)], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Its save times change on every run.
        items = entries((work / "out" / source.name).read_bytes())
        for index, (name, data) in enumerate(items):
            if name == "docProps/core.xml":
                items[index] = (name, fixed_dates(data.decode("utf-8")).encode("utf-8"))
        target.write_bytes(package_bytes(items))
    return True


def main():
    directory = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                             pathlib.Path(__file__).resolve().parent.parent / "tests" / "fixtures") / "places"
    directory.mkdir(parents=True, exist_ok=True)
    (directory / "places.docx").write_bytes(make_docx())
    (directory / "places.xlsx").write_bytes(make_xlsx())
    for name, filter_name in (("places.docx", "MS Word 2007 XML"), ("places.xlsx", "Calc MS Excel 2007 XML")):
        source = directory / name
        if not libreoffice_copy(source, directory / name.replace("places.", "places-libreoffice."), filter_name):
            print("LibreOffice is not installed: the LibreOffice copies were not remade", file=sys.stderr)


if __name__ == "__main__":
    main()
