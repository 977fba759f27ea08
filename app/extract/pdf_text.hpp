// The plain text of a whole PDF document: the one place that talks to
// poppler. Pages are joined by line feeds.
//
// poppler runs in child processes held to a memory limit, a CPU limit and
// a wall-clock timeout: an image bomb or a damaged file can cost it
// gigabytes and minutes, and it must cost the program neither. A long
// document's pages are shared out in ranges between up to `workers`
// children that run at once, each loading the document itself; the text is
// the same as one child's.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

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

// The same from a document held in memory. `started` is called once every
// child has been started (or starting them failed), before their answers
// are read: a caller that reads the pages beside other work of its own
// starts that work only then, so that no thread of ours is in the middle of
// an allocation while a child is forked.
core::Result<std::string> extract_pdf_text_from_bytes(std::string_view bytes, const PdfTextLimits& limits = {},
                                                      const std::function<void()>& started = {});

}  // namespace quillet
