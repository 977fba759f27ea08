// Small PDF documents written by hand for tests.
#pragma once

#include <string>
#include <vector>

namespace quillet::testing_pdf {

// A document whose objects are numbered from 1 in order, with a correct
// cross-reference table.
inline std::string pdf(const std::vector<std::string>& objects) {
  // The header is 9 bytes, so the first object starts at offset 9.
  std::string out = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is appended, so the offset points at its "N 0 obj" line, as the
    // cross-reference table requires.
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  // One entry more than there are objects: entry 0 heads the list of free objects. Two objects
  // give "0 3".
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    const std::string digits = std::to_string(offset);
    // Readers find entries by multiplying, so each must be exactly 20 bytes, the space before the
    // newline included. Offset 9 becomes "0000000009".
    out += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
  }
  // The root is fixed to object 1, so callers must put the catalog first.
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

// `dictionary` comes without its angle brackets and may be empty. The length counts `content`
// alone, not the newline before "endstream".
inline std::string stream(const std::string& dictionary, const std::string& content) {
  return "<< " + dictionary + " /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
         "\nendstream";
}

inline const std::string HELVETICA = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

// Catalog, pages, one page with `resources` drawing `content`, Helvetica
// as object 5, then `more` from object 6 on.
inline std::vector<std::string> one_page_objects(const std::string& content,
                                          const std::string& resources = "/Font << /F1 5 0 R >>",
                                          const std::vector<std::string>& more = {}) {
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << " + resources +
          " >> /Contents 4 0 R >>",
      stream("", content),
      HELVETICA,
  };
  // Five objects come before these, so `resources` can refer to the first of `more` as "6 0 R".
  objects.insert(objects.end(), more.begin(), more.end());
  return objects;
}

inline std::string one_page_pdf(const std::string& content, const std::string& resources = "/Font << /F1 5 0 R >>",
                         const std::vector<std::string>& more = {}) {
  return pdf(one_page_objects(content, resources, more));
}

}  // namespace quillet::testing_pdf
