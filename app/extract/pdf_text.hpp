// The plain text of a whole PDF document, from poppler. Pages are joined by
// line feeds.
//
// poppler runs in its own processes (quillet-pdf-text, found beside the
// program's executable or in ../libexec/quillet) held to a memory limit, a
// CPU limit and a wall-clock timeout: an image bomb or a damaged file can
// cost it gigabytes and minutes, and it must cost the program neither. A
// new process rather than a fork of this one: a fork would share this
// process's memory copy-on-write, and both would pay a page fault for every
// page either writes while the reading runs. A long document's pages are
// shared out in ranges between up to `workers` readers that run at once,
// each loading the document itself; the text is the same as one reader's.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "quillet/core/result.hpp"

namespace quillet {

// The order of a page's text: as laid out on the page (what a reader
// selects and copies), or as the content stream draws it, which poppler
// works out in about two thirds of the time.
enum class PdfTextOrder { Layout, Content };

struct PdfTextLimits {
  std::uint64_t memory_bytes = std::uint64_t{1} << 30;  // address space the child may add to its parent's
  std::chrono::seconds time{30};                          // CPU time and wall-clock time each
  std::uint64_t text_bytes = std::uint64_t{512} << 20;  // the text handed back, all children together
  // Children sharing the pages; 0: one for a small document, else one per
  // processor, up to four.
  unsigned workers = 0;
  PdfTextOrder order = PdfTextOrder::Layout;
};

// One child per processor, up to four.
unsigned pdf_text_workers_per_processor();

// Fails with the file's I/O error, "not a PDF document or damaged", "the
// document is encrypted", or a limit's message ("reading its text took
// longer than 30 s").
core::Result<std::string> extract_pdf_text(const std::filesystem::path& path, const PdfTextLimits& limits = {});

// The same from a document held in memory.
core::Result<std::string> extract_pdf_text_from_bytes(std::string_view bytes, const PdfTextLimits& limits = {});

// The same read in the background: the children start in the constructor,
// and `text()` waits for their answer. A reading whose answer is not
// wanted any more is stopped by destroying it, which ends its children at
// once. The bytes are kept, so that a caller can tell whether the text is
// that of a document it holds.
class PdfTextReading {
 public:
  PdfTextReading(std::string bytes, const PdfTextLimits& limits);
  ~PdfTextReading();
  PdfTextReading(const PdfTextReading&) = delete;
  PdfTextReading& operator=(const PdfTextReading&) = delete;

  const std::string& bytes() const { return bytes_; }
  // The answer extract_pdf_text_from_bytes would give; only once.
  core::Result<std::string> text();

 private:
  std::string bytes_;
  int stop_ = -1;  // an eventfd: written to stop the reading
  std::optional<core::Result<std::string>> text_;
  std::jthread reader_;
};

}  // namespace quillet
