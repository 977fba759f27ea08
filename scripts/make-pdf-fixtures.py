#!/usr/bin/python3
"""Writes the PDF fixtures of the redaction tests into tests/fixtures/pdf/.

Most are written object by object so that each shows one case of the
content-stream or font machinery; two come from reportlab. The LibreOffice
one is made by make-pdf-fixtures-libreoffice.sh.

Run with Debian's python3 (python3-reportlab, qpdf for encryption):
    /usr/bin/python3 scripts/make-pdf-fixtures.py
"""
import os
import subprocess
import zlib

from reportlab.lib.pagesizes import A4
from reportlab.lib.units import cm
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfgen import canvas

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "pdf")

HELVETICA_WIDTHS = pdfmetrics.getFont("Helvetica").widths


def stream(data, extra=b"", compress=False):
    if compress:
        data = zlib.compress(data)
        extra += b" /Filter /FlateDecode"
    return b"<< /Length %d%s >>\nstream\n%s\nendstream" % (len(data), extra, data)


def write_pdf(name, objects, trailer=b""):
    """objects[i] is the body of object i + 1; object 1 is the catalog."""
    out = bytearray(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R %s>>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, trailer, xref)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(out)


def helvetica(encoding=b"/WinAnsiEncoding", widths=None):
    widths = widths or HELVETICA_WIDTHS
    return (b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding %s "
            b"/FirstChar 0 /LastChar 255 /Widths [%s] >>"
            % (encoding, b" ".join(b"%d" % w for w in widths)))


def pages_document(name, contents, resources, extra_objects=()):
    """One page per content stream. Object numbers: 1 catalog, 2 pages,
    3 resources, then the extra objects, then page/content pairs."""
    first_page = 4 + len(extra_objects)
    kids = b" ".join(b"%d 0 R" % (first_page + 2 * i) for i in range(len(contents)))
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [%s] /Count %d >>" % (kids, len(contents)),
               resources]
    objects += list(extra_objects)
    for i, content in enumerate(contents):
        objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                       b"/Resources 3 0 R /Contents %d 0 R >>" % (first_page + 2 * i + 1))
        objects.append(stream(content))
    write_pdf(name, objects)


def operators():
    # One match per text-showing operator, each inside a longer string, and a
    # TJ whose match is split over two elements with kerning around it.
    content = b"""BT
/F1 12 Tf
14 TL
72 700 Td
(Mail jane.doe@example.com today) Tj
(call bob@example.org please) '
2 1 (ask carol@example.net now) "
T*
[(to dave@exa) -15 (mple.com) -250 (thanks)] TJ
ET
"""
    pages_document("operators.pdf", [content], b"<< /Font << /F1 4 0 R >> >>", [helvetica()])


def unclosed_q():
    # Shown at half size under a scale of 2 that is never restored: the box
    # is appended under that scale, so its operands are halved.
    content = b"q 2 0 0 2 0 0 cm BT /F1 6 Tf 50 350 Td (x jane.doe@example.com) Tj ET\n"
    pages_document("unclosed_q.pdf", [content], b"<< /Font << /F1 4 0 R >> >>", [helvetica()])


def degenerate_ctm():
    content = b"BT /F1 12 Tf 72 700 Td (jane.doe@example.com) Tj ET q 0 0 0 0 0 0 cm\n"
    pages_document("degenerate_ctm.pdf", [content], b"<< /Font << /F1 4 0 R >> >>",
                   [helvetica()])


def shared_form():
    # A form with a match, drawn on two pages.
    form = stream(b"BT /F1 12 Tf 0 0 Td (Form owner jane.doe@example.com) Tj ET",
                  b" /Type /XObject /Subtype /Form /BBox [0 0 400 50]"
                  b" /Resources << /Font << /F1 4 0 R >> >>")
    content = b"q 1 0 0 1 72 700 cm /Fm1 Do Q BT /F1 12 Tf 72 600 Td (page text) Tj ET\n"
    pages_document("shared_form.pdf", [content, content],
                   b"<< /Font << /F1 4 0 R >> /XObject << /Fm1 5 0 R >> >>",
                   [helvetica(), form])


def deep_forms():
    # Ten forms, each drawing the next: the innermost sits 10 below the page.
    depth = 10
    forms = []
    for level in range(depth):
        number = 5 + level
        if level + 1 < depth:
            body = b"/Fm%d Do" % (level + 1)
            xobjects = b"/XObject << /Fm%d %d 0 R >>" % (level + 1, number + 1)
        else:
            body = b"BT /F1 12 Tf 72 700 Td (deep jane.doe@example.com) Tj ET"
            xobjects = b""
        forms.append(stream(body, b" /Type /XObject /Subtype /Form /BBox [0 0 612 792]"
                                  b" /Resources << /Font << /F1 4 0 R >> %s >>" % xobjects))
    pages_document("deep_forms.pdf", [b"/Fm0 Do\n"],
                   b"<< /Font << /F1 4 0 R >> /XObject << /Fm0 5 0 R >> >>",
                   [helvetica()] + forms)


def malformed():
    content = b"BT /F1 12 Tf 72 700 Td (jane.doe@example.com) Tj <zz> Tj ET\n"
    pages_document("malformed.pdf", [content], b"<< /Font << /F1 4 0 R >> >>", [helvetica()])


def syntax_oddities():
    """Content-stream oddities that readers step over (a stray "}" and "]",
    a bad hex string) on a page with nothing to clean, and an address on a
    second, well-formed page."""
    odd = (b"q } Q\nBT /F1 12 Tf 72 700 Td (Quarterly figures) Tj ] ET\n"
           b"BT /F1 12 Tf 72 680 Td <zz> Tj (are attached) Tj ET\n")
    sound = b"BT /F1 12 Tf 72 700 Td (Write to kim.lee@example.com) Tj ET\n"
    pages_document("syntax_oddities.pdf", [odd, sound], b"<< /Font << /F1 4 0 R >> >>", [helvetica()])


def image_only():
    pixels = bytes((x * 16 + y * 8) & 0xFF for y in range(16) for x in range(16))
    image = stream(pixels, b" /Type /XObject /Subtype /Image /Width 16 /Height 16"
                           b" /ColorSpace /DeviceGray /BitsPerComponent 8", compress=True)
    pages_document("image_only.pdf", [b"q 200 0 0 200 100 400 cm /Im1 Do Q\n"],
                   b"<< /XObject << /Im1 4 0 R >> >>", [image])


def win_ansi_differences():
    # Codes 128-132 stand for j, a, n, e and @ only through Differences.
    letters = {0x80: b"j", 0x81: b"a", 0x82: b"n", 0x83: b"e", 0x84: b"at"}
    widths = list(HELVETICA_WIDTHS)
    for code, glyph in letters.items():
        widths[code] = pdfmetrics.stringWidth("@" if glyph == b"at" else glyph.decode(),
                                              "Helvetica", 1000)
    widths = [int(w) for w in widths]
    encoding = (b"<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [128 %s] >>"
                % b" ".join(b"/" + g for g in letters.values()))
    content = b"BT /F1 12 Tf 72 700 Td (Write to \x80\x81\x82\x83\x84example.com today) Tj ET\n"
    pages_document("winansi_differences.pdf", [content], b"<< /Font << /F1 4 0 R >> >>",
                   [helvetica(encoding, widths)])


def cid_identity():
    # Two-byte codes that are not the characters' own values: only the
    # ToUnicode CMap says which text they carry.
    text = "Contact: jane.doe@example.com, phone 555-123-4567."
    offset = 0x0100
    codes = b"".join((ord(c) + offset).to_bytes(2, "big") for c in text)
    cmap = b"""/CIDInit /ProcSet findresource begin
12 dict begin
begincmap
/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def
/CMapName /Adobe-Identity-UCS def
/CMapType 2 def
1 begincodespacerange
<0000> <FFFF>
endcodespacerange
1 beginbfrange
<0120> <017E> <0020>
endbfrange
endcmap
CMapName currentdict /CMap defineresource pop
end
end"""
    widths = b" ".join(b"%d" % int(pdfmetrics.stringWidth(chr(c), "Helvetica", 1000))
                       for c in range(0x20, 0x7F))
    font = (b"<< /Type /Font /Subtype /Type0 /BaseFont /Helvetica /Encoding /Identity-H"
            b" /DescendantFonts [5 0 R] /ToUnicode 6 0 R >>")
    descendant = (b"<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Helvetica"
                  b" /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                  b" /FontDescriptor 7 0 R /DW 1000 /W [%d [%s]] >>" % (0x20 + offset, widths))
    descriptor = (b"<< /Type /FontDescriptor /FontName /Helvetica /Flags 32"
                  b" /FontBBox [-166 -225 1000 931] /ItalicAngle 0 /Ascent 718 /Descent -207"
                  b" /CapHeight 718 /StemV 88 >>")
    content = b"BT /F1 12 Tf 72 700 Td <%s> Tj ET\n" % codes.hex().encode()
    pages_document("cid_identity.pdf", [content], b"<< /Font << /F1 4 0 R >> >>",
                   [font, descendant, stream(cmap), descriptor])


def actual_text():
    # The glyphs show initials only; the marked content's ActualText, which
    # extractors read instead, carries the address.
    actual = ("\ufeff" + "jane.doe@example.com").encode("utf-16-be")
    content = (b"/Span << /ActualText <%s> >> BDC BT /F1 12 Tf 72 700 Td (J. D.) Tj ET EMC\n"
               % actual.hex().encode())
    pages_document("actual_text.pdf", [content], b"<< /Font << /F1 4 0 R >> >>", [helvetica()])


def places():
    # A distinct address in every place a PDF keeps text: the body drawn a
    # character and a word at a time, wrapped onto the next line and set
    # with a ligature; annotations, a link, form fields and a signature
    # widget with their appearances; document information, XMP metadata, an
    # outline title and an embedded file.
    def shown(x, y, text, font=b"/F1"):
        return b"BT %s 12 Tf 1 0 0 1 %.3f %d Tm (%s) Tj ET\n" % (font, x, y, text)

    def width(text):
        return sum(HELVETICA_WIDTHS[c] for c in text) * 12 / 1000

    content = shown(72, 720, b"Per character:")
    x = 72 + width(b"Per character: ")
    for c in b"char.by.char@example.com":
        content += b"BT /F1 12 Tf 1 0 0 1 %.3f 720 Tm (%s) Tj ET\n" % (x, bytes([c]))
        x += width(bytes([c]))
    content += b"BT /F1 12 Tf 72 690 Td (Word by word: ) Tj (word.split) Tj (@example.com) Tj ET\n"
    content += (b"BT /F1 12 Tf 14 TL 72 660 Td (This value wraps: wrapped.value@exam) Tj "
                b"T* (ple.com and the line goes on.) Tj ET\n")
    content += b"BT /F2 12 Tf 72 620 Td (Ligature: je\\310.lig@example.com) Tj ET\n"
    content += shown(72, 590, b"Plain body text stays.")

    def form(text, size=b"0 0 228 20"):
        data = b"BT /F1 10 Tf 2 6 Td (%s) Tj ET" % text
        return stream(data, b" /Type /XObject /Subtype /Form /BBox [%s] "
                            b"/Resources << /Font << /F1 3 0 R >> >>" % size)

    lig_widths = list(HELVETICA_WIDTHS)
    lig_widths[200] = 2 * HELVETICA_WIDTHS[ord("f")]
    to_unicode = (b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap "
                  b"/CMapName /Lig def 1 begincodespacerange <00> <FF> endcodespacerange "
                  b"1 beginbfrange <20> <7E> <0020> endbfrange "
                  b"1 beginbfchar <C8> <00660066> endbfchar "
                  b"endcmap CMapName currentdict /CMap defineresource pop end end")
    xmp = (b'<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>'
           b'<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF '
           b'xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">'
           b'<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/">'
           b'<dc:creator><rdf:Seq><rdf:li>xmp.creator@example.com</rdf:li></rdf:Seq>'
           b'</dc:creator></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end="w"?>')
    attached = b"Attached notes: attached.secret@example.com\n"
    objects = [
        # 1 catalog, 2 pages
        b"<< /Type /Catalog /Pages 2 0 R /Outlines 10 0 R /Metadata 9 0 R "
        b"/AcroForm << /Fields [16 0 R 18 0 R] /DR << /Font << /F1 3 0 R >> >> "
        b"/DA (/F1 10 Tf 0 g) >> "
        b"/Names << /EmbeddedFiles << /Names [(notes.txt) 20 0 R] >> >> >>",
        b"<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
        helvetica(),  # 3
        # 4 page, 5 content
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
        b"/Resources << /Font << /F1 3 0 R /F2 6 0 R >> >> /Contents 5 0 R "
        b"/Annots [12 0 R 13 0 R 15 0 R 16 0 R 18 0 R] >>",
        stream(content),
        helvetica(b"<< /BaseEncoding /WinAnsiEncoding /Differences [200 /g200] >> "
                  b"/ToUnicode 7 0 R", lig_widths),  # 6
        stream(to_unicode),  # 7
        b"<< /Title (Places) /Author (info.author@example.com) >>",  # 8
        stream(xmp, b" /Type /Metadata /Subtype /XML"),  # 9
        b"<< /Type /Outlines /First 11 0 R /Last 11 0 R /Count 1 >>",  # 10
        b"<< /Title (outline.title@example.com) /Parent 10 0 R "
        b"/Dest [4 0 R /XYZ 0 792 0] >>",  # 11
        # 12 text note
        b"<< /Type /Annot /Subtype /Text /Rect [500 740 520 760] /P 4 0 R "
        b"/Contents (note.contents@example.com) /T (author.title@example.com) "
        b"/RC (<?xml version=\"1.0\"?><body xmlns=\"http://www.w3.org/1999/xhtml\">"
        b"<p>rich.text@example.com</p></body>) >>",
        # 13 free text, 14 its appearance
        b"<< /Type /Annot /Subtype /FreeText /Rect [300 540 528 560] /P 4 0 R "
        b"/Contents (freetext.contents@example.org) /DA (/F1 10 Tf 0 g) /AP << /N 14 0 R >> >>",
        form(b"freetext.appearance@example.com"),
        # 15 link
        b"<< /Type /Annot /Subtype /Link /Rect [72 585 200 600] /Border [0 0 0] /P 4 0 R "
        b"/A << /S /URI /URI (mailto:link.target@example.com) >> >>",
        # 16 text field, 17 its appearance
        b"<< /Type /Annot /Subtype /Widget /FT /Tx /T (contact) /P 4 0 R "
        b"/V (field.value@example.com) /DV (field.default@example.com) "
        b"/Rect [72 500 300 520] /DA (/F1 10 Tf 0 g) /AP << /N 17 0 R >> >>",
        form(b"field.appearance@example.com"),
        # 18 signature field, 19 its appearance
        b"<< /Type /Annot /Subtype /Widget /FT /Sig /T (signature) /P 4 0 R "
        b"/Rect [72 450 300 470] /AP << /N 19 0 R >> >>",
        form(b"signer.name@example.com"),
        # 20 file specification, 21 the file
        b"<< /Type /Filespec /F (notes.txt) /UF (notes.txt) /EF << /F 21 0 R >> >>",
        stream(attached, b" /Type /EmbeddedFile /Subtype /text#2Fplain"),
    ]
    write_pdf("places.pdf", objects, b"/Info 8 0 R ")


def reportlab_letter():
    c = canvas.Canvas(os.path.join(OUT, "letter.pdf"), pagesize=A4, pageCompression=1,
                      invariant=1)
    lines = ["Dear customer,", "",
             "please write to support@quillet-example.com or call 555-867-5309.",
             "Your account manager is ann.smith@example.org.", "", "Regards"]
    y = 27 * cm
    for line in lines:
        c.setFont("Helvetica", 11)
        c.drawString(2.5 * cm, y, line)
        y -= 16
    c.showPage()
    c.setFont("Times-Roman", 12)
    c.drawString(2.5 * cm, 27 * cm, "Page two has nothing to hide.")
    c.showPage()
    c.save()


def reportlab_per_character():
    # Each character drawn on its own, as some report writers place text,
    # at the standard fonts' true widths (the fonts carry no Widths array).
    from reportlab.pdfbase.pdfmetrics import stringWidth
    c = canvas.Canvas(os.path.join(OUT, "per_character.pdf"), pagesize=A4, pageCompression=1,
                      invariant=1)
    lines = [("Helvetica", "Contact: ann.lee@example.com"), ("Times-Roman", "key AKIAIOSFODNN7EXAMPLE"),
             ("Helvetica-Bold", "password: Tr0ub4dor&3xyz"), ("Courier", "Reach bob@example.org soon")]
    y = 27 * cm
    for font, line in lines:
        x = 2.5 * cm
        for ch in line:
            c.setFont(font, 11)
            c.drawString(x, y, ch)
            x += stringWidth(ch, font, 11)
        y -= 16
    # A value wrapped onto the next line.
    c.setFont("Helvetica", 11)
    c.drawString(2.5 * cm, y, "Please write to carl.doe@exam")
    c.drawString(2.5 * cm, y - 14, "ple.net for the details.")
    c.showPage()
    c.save()


def encrypted():
    # Encrypted with an empty user password (opens, still reports itself as
    # encrypted) and with a real one (cannot be opened).
    source = os.path.join(OUT, "letter.pdf")
    for name, user in (("encrypted.pdf", ""), ("locked.pdf", "user-secret")):
        subprocess.run(["qpdf", "--static-id", "--encrypt", user, "owner-secret", "256", "--",
                        source, os.path.join(OUT, name)], check=True)


def main():
    os.makedirs(OUT, exist_ok=True)
    operators()
    unclosed_q()
    degenerate_ctm()
    shared_form()
    deep_forms()
    malformed()
    syntax_oddities()
    image_only()
    win_ansi_differences()
    cid_identity()
    actual_text()
    places()
    reportlab_letter()
    reportlab_per_character()
    encrypted()


if __name__ == "__main__":
    main()
