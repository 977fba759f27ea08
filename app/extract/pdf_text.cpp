#include "app/extract/pdf_text.hpp"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <climits>
#include <exception>
#include <memory>

#include "app/io/file_io.hpp"

namespace quillet {
namespace {

using core::make_error;

// poppler prints its complaints about damaged files to stderr; the
// program keeps no log, and the caller gets our own message instead.
void ignore_message(const std::string&, void*) {}

}  // namespace

core::Result<std::string> extract_pdf_text(const std::filesystem::path& path) {
  auto bytes = read_file_bytes(path);
  if (!bytes.ok()) return make_error(bytes.error());
  return extract_pdf_text_from_bytes(*bytes);
}

core::Result<std::string> extract_pdf_text_from_bytes(std::string_view bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return make_error("the document is too large");
  try {
    poppler::set_debug_error_function(ignore_message, nullptr);
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    if (!document) return make_error("not a PDF document or damaged");
    // Pages of a locked document must not be touched: poppler crashes.
    if (document->is_locked()) return make_error("the document is encrypted");
    std::string text;
    const int pages = document->pages();
    for (int index = 0; index < pages; ++index) {
      std::unique_ptr<poppler::page> page(document->create_page(index));
      if (!page) continue;
      const poppler::byte_array utf8 = page->text().to_utf8();
      if (index > 0) text += '\n';
      text.append(utf8.data(), utf8.size());
    }
    return text;
  } catch (const std::exception& error) {
    return make_error(error.what());
  }
}

}  // namespace quillet
