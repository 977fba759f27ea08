#include "app/extract/pdf_text.hpp"

#include <poll.h>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>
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
#include <new>
#include <optional>

#include "app/io/file_io.hpp"

namespace quillet {
namespace {

using core::make_error;
using Clock = std::chrono::steady_clock;

// poppler prints its complaints about damaged files to stderr; the
// program keeps no log, and the caller gets our own message instead.
void ignore_message(const std::string&, void*) {}

core::Result<std::string> poppler_text(std::string_view bytes) {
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

// The child: limits first, then poppler; the answer is one status byte
// ('T' text, 'E' error message) and the bytes.
[[noreturn]] void run_child(int out, std::string_view bytes, const PdfTextLimits& limits) {
  const rlimit memory{limits.memory_bytes, limits.memory_bytes};
  const auto seconds = static_cast<rlim_t>(limits.time.count());
  const rlimit cpu{seconds, seconds};
  ::setrlimit(RLIMIT_AS, &memory);
  ::setrlimit(RLIMIT_CPU, &cpu);
  auto text = poppler_text(bytes);
  const char status = text.ok() ? 'T' : 'E';
  const std::string& body = text.ok() ? *text : text.error();
  const bool sent = write_all(out, &status, 1) && write_all(out, body.data(), body.size());
  ::_exit(sent ? 0 : 1);
}

std::string mib(std::uint64_t bytes) {
  return bytes % (1u << 20) == 0 ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes) + " bytes";
}

}  // namespace

core::Result<std::string> extract_pdf_text(const std::filesystem::path& path, const PdfTextLimits& limits) {
  auto bytes = read_file_bytes(path);
  if (!bytes.ok()) return make_error(bytes.error());
  return extract_pdf_text_from_bytes(*bytes, limits);
}

core::Result<std::string> extract_pdf_text_from_bytes(std::string_view bytes, const PdfTextLimits& limits) {
  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return make_error(os_error_text(errno));
  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    return make_error(os_error_text(error));
  }
  if (child == 0) {
    ::close(pipe_ends[0]);
    run_child(pipe_ends[1], bytes, limits);
  }
  ::close(pipe_ends[1]);

  // Read the answer until the child closes its end, the deadline passes or
  // the text grows past its limit.
  const int in = pipe_ends[0];
  const auto deadline = Clock::now() + limits.time;
  std::string answer;
  std::optional<std::string> stopped;
  char chunk[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      stopped = "reading its text took longer than " + std::to_string(limits.time.count()) + " s";
      break;
    }
    pollfd wait{in, POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) continue;
    const ssize_t got = ::read(in, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (answer.size() + static_cast<std::size_t>(got) > limits.text_bytes + 1) {
      stopped = "its text is larger than " + mib(limits.text_bytes);
      break;
    }
    answer.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(in);
  if (stopped) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (stopped) return make_error(*stopped);

  const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !answer.empty();
  if (!finished) {
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) {
      return make_error("reading its text took longer than " + std::to_string(limits.time.count()) + " s");
    }
    return make_error("reading its text failed or needed more than " + mib(limits.memory_bytes) + " of memory");
  }
  if (answer[0] == 'E') {
    if (answer == "Eout of memory") return make_error("reading its text needed more than " + mib(limits.memory_bytes) + " of memory");
    return make_error(answer.substr(1));
  }
  return answer.substr(1);
}

}  // namespace quillet
