// MuPDF's side of bench/pdf_redaction.sh: searches each listed value on its
// page, marks every hit with a Redact annotation, applies the redactions
// (black boxes, text removed) and saves.
//
// usage: mutool run pdf_redact_mupdf.js IN.pdf MATCHES OUT.pdf
var doc = new PDFDocument(scriptArgs[0]);
var lines = read(scriptArgs[1]).split("\n");
var byPage = {};
for (var i = 0; i < lines.length; ++i) {
  if (lines[i] === "") continue;
  var tab = lines[i].indexOf("\t");
  var page = parseInt(lines[i].substring(0, tab), 10);
  (byPage[page] = byPage[page] || []).push(lines[i].substring(tab + 1));
}
var hits = 0;
for (var number = 0; number < doc.countPages(); ++number) {
  var values = byPage[number];
  if (!values) continue;
  var page = doc.loadPage(number);
  for (var v = 0; v < values.length; ++v) {
    var found = page.search(values[v]);
    for (var h = 0; h < found.length; ++h) {
      var annot = page.createAnnotation("Redact");
      annot.setQuadPoints(found[h]);
      ++hits;
    }
  }
  page.applyRedactions(true, 0);
}
doc.save(scriptArgs[2], "compress");
print(hits);
