#include "app/extract/pdf_text.hpp"

#include <poll.h>
#include <ErrorCodes.h>
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <TextOutputDev.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/extract/repeat_decode_stream.hpp"
#include "app/io/file_io.hpp"
#include "app/text/utf8.hpp"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLET_HAS_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef QUILLET_HAS_ADDRESS_SANITIZER
#define QUILLET_HAS_ADDRESS_SANITIZER 0
#endif

namespace quillet {
namespace {

using core::make_error;
using Clock = std::chrono::steady_clock;

// poppler prints its complaints about damaged files to stderr; the
// program keeps no log, and the caller gets our own message instead.
void ignore_message(ErrorCategory, Goffset, const char*) {}

void append_text(void* text, const char* bytes, int size) {
  if (size > 0) static_cast<std::string*>(text)->append(bytes, static_cast<std::size_t>(size));
}

// The text of pages [first, last) of `parts` equal ranges, part `part`;
// each page after the document's first starts with a line feed, so the
// parts' texts put together are the document's text.
core::Result<std::string> poppler_text(std::string_view bytes, PdfTextOrder order, unsigned part, unsigned parts) {
  try {
    setErrorCallback(ignore_message);
    auto streams = std::make_shared<DecodedStreams>();
    PDFDoc document(new RepeatDecodeStream(bytes.data(), 0, static_cast<Goffset>(bytes.size()), Object(objNull),
                                           streams));
    // Pages of a locked document must not be touched.
    if (!document.isOk()) {
      return make_error(document.getErrorCode() == errEncrypted ? "the document is encrypted"
                                                                 : "not a PDF document or damaged");
    }
    // poppler decrypts a stream after taking its bytes from the document
    // stream, so decoded bytes are kept only when there is nothing to decrypt.
    streams->keeping = !document.isEncrypted();
    std::string text;
    const auto pages = static_cast<long long>(document.getNumPages());
    const auto first = static_cast<int>(pages * part / parts);
    const auto last = static_cast<int>(pages * (part + 1) / parts);
    for (int index = first; index < last; ++index) {
      if (index > 0) text += '\n';
      if (document.getPage(index + 1) == nullptr) continue;
      TextOutputDev device(append_text, &text, order == PdfTextOrder::Layout, 0, order == PdfTextOrder::Content,
                           false);
      if (!device.isOk()) return make_error("not a PDF document or damaged");
      document.displayPage(&device, index + 1, 72, 72, 0, false, false, false);
    }
    return is_valid_utf8(text) ? std::move(text) : to_utf8_lossy(text);
  } catch (const std::bad_alloc&) {
    return make_error("out of memory");
  } catch (const std::exception& error) {
    return make_error(error.what());
  }
}

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

// This process's address space in bytes, from /proc/self/statm; 0 when it
// can't be read. Only system calls: it runs in a child just forked.
std::uint64_t address_space_bytes() {
  const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char buffer[64];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  std::uint64_t pages = 0;
  for (ssize_t i = 0; i < got && buffer[i] >= '0' && buffer[i] <= '9'; ++i) {
    pages = pages * 10 + static_cast<std::uint64_t>(buffer[i] - '0');
  }
  const long page_size = ::sysconf(_SC_PAGESIZE);
  return pages * static_cast<std::uint64_t>(page_size > 0 ? page_size : 4096);
}

// The child: limits first, then poppler; the answer is one status byte
// ('T' text, 'E' error message) and the bytes.
[[noreturn]] void run_child(int out, std::string_view bytes, const PdfTextLimits& limits, unsigned part,
                            unsigned parts) {
  // The limit is on what poppler adds: the child starts with its parent's
  // address space, which in the window (WebKit, GTK) is larger than the
  // limit itself.
  const rlim_t allowed = static_cast<rlim_t>(address_space_bytes() + limits.memory_bytes);
  const rlimit memory{allowed, allowed};
  const auto seconds = static_cast<rlim_t>(limits.time.count());
  const rlimit cpu{seconds, seconds};
  // AddressSanitizer reserves terabytes of address space for its shadow
  // memory, so under it an address-space limit would stop every child.
#if !defined(__SANITIZE_ADDRESS__) && !QUILLET_HAS_ADDRESS_SANITIZER
  ::setrlimit(RLIMIT_AS, &memory);
#else
  (void)memory;
#endif
  ::setrlimit(RLIMIT_CPU, &cpu);
  auto text = poppler_text(bytes, limits.order, part, parts);
  const char status = text.ok() ? 'T' : 'E';
  const std::string& body = text.ok() ? *text : text.error();
  const bool sent = write_all(out, &status, 1) && write_all(out, body.data(), body.size());
  ::_exit(sent ? 0 : 1);
}

std::string mib(std::uint64_t bytes) {
  return bytes % (1u << 20) == 0 ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes) + " bytes";
}

// How many children share the pages: small documents are not worth a second load.
unsigned worker_count(std::string_view bytes, const PdfTextLimits& limits) {
  constexpr std::size_t WORTH_SHARING = 256 * 1024;
  if (limits.workers > 0) return limits.workers;
  if (bytes.size() < WORTH_SHARING) return 1;
  return pdf_text_workers_per_processor();
}

struct Child {
  pid_t pid = -1;
  int in = -1;          // the read end of its pipe; -1 once it is closed
  std::string answer;   // status byte and text
  int status = 0;
};

// What went wrong in one child that ended, or nothing when it sent its text.
std::optional<std::string> failure_of(const Child& child, const PdfTextLimits& limits) {
  const int status = child.status;
  const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !child.answer.empty();
  if (!finished) {
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) {
      return "reading its text took longer than " + std::to_string(limits.time.count()) + " s";
    }
    return "reading its text failed or needed more than " + mib(limits.memory_bytes) + " of memory";
  }
  if (child.answer[0] == 'E') {
    if (child.answer == "Eout of memory") return "reading its text needed more than " + mib(limits.memory_bytes) + " of memory";
    return child.answer.substr(1);
  }
  return std::nullopt;
}

}  // namespace

unsigned pdf_text_workers_per_processor() { return std::clamp(std::thread::hardware_concurrency(), 1u, 4u); }

core::Result<std::string> extract_pdf_text(const std::filesystem::path& path, const PdfTextLimits& limits) {
  auto bytes = read_file_bytes(path, MAX_DOCUMENT_FILE_BYTES);
  if (!bytes.ok()) return make_error(bytes.error());
  return extract_pdf_text_from_bytes(*bytes, limits);
}

core::Result<std::string> extract_pdf_text_from_bytes(std::string_view bytes, const PdfTextLimits& limits,
                                                      const std::function<void()>& started) {
  // poppler's settings (its encoding and character tables, read from disk)
  // are made once here and inherited by every child, rather than in each.
  // Only the children use poppler.
  static std::once_flag poppler_settings;
  std::call_once(poppler_settings, [] {
    if (!globalParams) globalParams = std::make_unique<GlobalParams>();
  });
  const unsigned parts = worker_count(bytes, limits);
  std::vector<Child> children(parts);
  std::optional<std::string> stopped;
  for (unsigned part = 0; part < parts && !stopped; ++part) {
    int pipe_ends[2];
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) {
      stopped = os_error_text(errno);
      break;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
      stopped = os_error_text(errno);
      ::close(pipe_ends[0]);
      ::close(pipe_ends[1]);
      break;
    }
    if (pid == 0) {
      ::close(pipe_ends[0]);
      run_child(pipe_ends[1], bytes, limits, part, parts);
    }
    ::close(pipe_ends[1]);
    children[part].pid = pid;
    children[part].in = pipe_ends[0];
  }

  if (started) started();

  // Read the answers until every child closes its end, the deadline passes
  // or the text grows past its limit.
  const auto deadline = Clock::now() + limits.time;
  std::uint64_t total = 0;
  char chunk[65536];
  while (!stopped) {
    std::vector<pollfd> waits;
    std::vector<Child*> waiting;
    for (Child& child : children) {
      if (child.in < 0) continue;
      waits.push_back({child.in, POLLIN, 0});
      waiting.push_back(&child);
    }
    if (waits.empty()) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      stopped = "reading its text took longer than " + std::to_string(limits.time.count()) + " s";
      break;
    }
    const int ready = ::poll(waits.data(), waits.size(), static_cast<int>(std::min<long long>(left, INT_MAX)));
    if (ready <= 0) continue;
    for (std::size_t index = 0; index < waits.size() && !stopped; ++index) {
      if (waits[index].revents == 0) continue;
      Child& child = *waiting[index];
      const ssize_t got = ::read(child.in, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        ::close(child.in);
        child.in = -1;
        continue;
      }
      total += static_cast<std::uint64_t>(got);
      // Each child's answer carries one status byte besides its text.
      if (total > limits.text_bytes + parts) {
        stopped = "its text is larger than " + mib(limits.text_bytes);
        break;
      }
      child.answer.append(chunk, static_cast<std::size_t>(got));
    }
  }
  for (Child& child : children) {
    if (child.in >= 0) ::close(child.in);
    if (child.pid < 0) continue;
    if (stopped) ::kill(child.pid, SIGKILL);
    while (::waitpid(child.pid, &child.status, 0) < 0 && errno == EINTR) {
    }
  }
  if (stopped) return make_error(*stopped);

  std::string text;
  for (const Child& child : children) {
    if (auto failure = failure_of(child, limits)) return make_error(*failure);
    text.append(child.answer, 1, std::string::npos);
  }
  return text;
}

}  // namespace quillet
