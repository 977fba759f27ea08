// quillet-pdf-text: poppler's text of a PDF, in a process of its own.
//
// The document is standard input (a memory file the program hands over);
// the answer on standard output is one status byte, 'T' and the text or
// 'E' and a message. The process holds itself to the memory and CPU limits
// it is given before poppler sees a byte: an image bomb or a damaged file
// can cost poppler gigabytes and minutes.
//
// usage: quillet-pdf-text layout|content PART PARTS MEMORY_BYTES CPU_SECONDS
#include <GlobalParams.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "app/extract/poppler_page_text.hpp"
#include "app/io/file_io.hpp"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLET_HAS_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef QUILLET_HAS_ADDRESS_SANITIZER
#define QUILLET_HAS_ADDRESS_SANITIZER 0
#endif

namespace {

bool parse_number(const char* text, std::uint64_t& value) {
  const std::string_view digits(text);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc{} && end == digits.data() + digits.size();
}

// This process's address space in bytes, from /proc/self/statm; 0 when it
// can't be read.
std::uint64_t address_space_bytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "re");
  if (statm == nullptr) return 0;
  unsigned long long pages = 0;
  if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
  std::fclose(statm);
  const long page_size = ::sysconf(_SC_PAGESIZE);
  return pages * static_cast<std::uint64_t>(page_size > 0 ? page_size : 4096);
}

void hold_to_limits(std::uint64_t memory_bytes, std::uint64_t cpu_seconds) {
  // The limit is on what poppler adds to what the process starts with.
  const auto allowed = static_cast<rlim_t>(address_space_bytes() + memory_bytes);
  const rlimit memory{allowed, allowed};
  // AddressSanitizer reserves terabytes of address space for its shadow
  // memory, so under it an address-space limit would stop every reading.
#if !defined(__SANITIZE_ADDRESS__) && !QUILLET_HAS_ADDRESS_SANITIZER
  ::setrlimit(RLIMIT_AS, &memory);
#else
  (void)memory;
#endif
  const auto seconds = static_cast<rlim_t>(cpu_seconds);
  const rlimit cpu{seconds, seconds};
  ::setrlimit(RLIMIT_CPU, &cpu);
}

// The whole of standard input: mapped when it is a file, else read.
std::string_view document_bytes(std::string& read) {
  struct stat status {};
  if (::fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode)) {
    if (status.st_size == 0) return {};
    const auto size = static_cast<std::size_t>(status.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, STDIN_FILENO, 0);
    if (mapped != MAP_FAILED) return {static_cast<const char*>(mapped), size};
  }
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    read.append(chunk, static_cast<std::size_t>(got));
  }
  return read;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t part = 0, parts = 0, memory_bytes = 0, cpu_seconds = 0;
  const std::string_view order = argc == 6 ? argv[1] : "";
  if ((order != "layout" && order != "content") || !parse_number(argv[2], part) || !parse_number(argv[3], parts) ||
      !parse_number(argv[4], memory_bytes) || !parse_number(argv[5], cpu_seconds) || parts == 0 || part >= parts ||
      parts > 64) {
    std::fputs("usage: quillet-pdf-text layout|content PART PARTS MEMORY_BYTES CPU_SECONDS < document.pdf\n", stderr);
    return 2;
  }
  hold_to_limits(memory_bytes, cpu_seconds);
  quillet::core::Result<std::string> text = quillet::core::make_error("out of memory");
  std::string read;
  try {
    globalParams = std::make_unique<GlobalParams>();
    const std::string_view bytes = document_bytes(read);
    text = quillet::poppler_page_text(bytes, order == "layout" ? quillet::PdfTextOrder::Layout
                                                               : quillet::PdfTextOrder::Content,
                                      static_cast<unsigned>(part), static_cast<unsigned>(parts));
  } catch (const std::bad_alloc&) {
    // A document past the memory limit, piped in rather than handed over
    // as a file; the message says so as poppler's own running out does.
  }
  const char status = text.ok() ? 'T' : 'E';
  const std::string& body = text.ok() ? *text : text.error();
  // Nothing is left to tidy: the process ends here, without running
  // poppler's destructors.
  const bool sent = quillet::write_all_bytes(STDOUT_FILENO, std::string_view(&status, 1)).ok() &&
                    quillet::write_all_bytes(STDOUT_FILENO, body).ok();
  ::_exit(sent ? 0 : 1);
}
