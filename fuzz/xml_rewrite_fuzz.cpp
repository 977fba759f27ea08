// The XML rewriters of the document cleaners: a word-processing body part
// and a spreadsheet text part, each cleaned in mask mode at the highest
// sensitivity. A rewrite of a document that reads must read again, and a
// body part without findings must come back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/document_clean/sheet_part_rewrite.hpp"
#include "app/document_clean/sheet_renames.hpp"
#include "app/document_clean/word_part_rewrite.hpp"
#include "app/package/xml_reader.hpp"

namespace {

bool reads_as_xml(std::string_view xml) {
  quillet::XmlHandler ignore_all;
  return quillet::read_xml(xml, ignore_all).ok();
}

const quillet::core::TokenKey KEY{};

quillet::TextCleaner new_cleaner() { return quillet::TextCleaner(100, quillet::core::RedactionMode::Mask, {}, KEY); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  quillet::TextCleaner body_cleaner = new_cleaner();
  if (auto body = quillet::rewrite_word_part(input, "body", body_cleaner); body.ok()) {
    if (!reads_as_xml(*body)) std::abort();
    if (body_cleaner.findings_count() == 0 && *body != input) std::abort();
  }

  quillet::TextCleaner sheet_cleaner = new_cleaner();
  const quillet::SheetRenames no_renames({}, sheet_cleaner);
  if (auto sheet = quillet::rewrite_sheet_part(input, no_renames, sheet_cleaner); sheet.ok()) {
    if (!reads_as_xml(*sheet)) std::abort();
  }
  return 0;
}
