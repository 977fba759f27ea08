#include "app/extract/extract.hpp"

#include <new>

#include "app/io/file_io.hpp"
#include "app/io/file_name.hpp"
#include "app/extract/pdf_text.hpp"
#include "app/extract/plain_text.hpp"
#include "app/spreadsheet/sheet_text.hpp"
#include "app/text/utf8.hpp"
#include "app/spreadsheet/workbook.hpp"

namespace quillet {
namespace {

using core::make_error;

core::Error not_text(const std::string& reason) {
  return make_error("couldn't read this file as text (" + reason +
                    "). quillet can clean plain text/code files, PDF, DOCX, XLSX/XLSM, legacy XLS, and ODS "
                    "spreadsheets.");
}

// The text, its cleaned copy and the findings are all held at once; past
// this a text file is refused rather than risk the machine's memory.
constexpr std::uint64_t MAX_TEXT_FILE_BYTES = std::uint64_t{256} << 20;

core::Result<FileText> read_text(const std::filesystem::path& path, const std::string& extension) {
  auto bytes = read_file_bytes(path, MAX_TEXT_FILE_BYTES);
  if (!bytes.ok()) return not_text(bytes.error());
  if (!is_valid_utf8(*bytes)) return not_text("stream did not contain valid UTF-8");
  if (auto reason = why_not_plain_text(*bytes, extension)) return not_text(*reason);
  return FileText{std::move(bytes).value(), false};
}

core::Result<FileText> read_spreadsheet(const std::filesystem::path& path) {
  auto workbook = open_workbook(path);
  if (!workbook.ok()) return make_error("couldn't open spreadsheet: " + workbook.error());
  auto text = workbook_text(**workbook);
  if (!text.ok()) return make_error("couldn't open spreadsheet: " + text.error());
  return FileText{std::move(text).value(), true};
}

core::Result<FileText> read_pdf(const std::filesystem::path& path) {
  auto text = extract_pdf_text(path);
  if (!text.ok()) return make_error("couldn't read PDF: " + text.error());
  // No text from a file that has bytes (pages of pictures, or text this
  // reader can't decode): an empty copy would be called clean.
  if (text->find_first_not_of(" \t\r\n\f\v") == std::string::npos) {
    return make_error("couldn't read PDF: couldn't find any text in this file");
  }
  return FileText{std::move(text).value(), true};
}

}  // namespace

core::Result<FileText> read_file_text(const std::filesystem::path& path) {
  try {
    const std::string extension = lower_case_extension(path);
    if (extension == "pdf") return read_pdf(path);
    if (extension == "xls" || extension == "xlsb" || extension == "ods") return read_spreadsheet(path);
    return read_text(path, extension);
  } catch (const std::bad_alloc&) {
    return make_error("not enough memory to read this file");
  }
}

}  // namespace quillet
