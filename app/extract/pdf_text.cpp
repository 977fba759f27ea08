/*
 * Gets a PDF's text from child processes and joins their answers. read_pages puts the document in
 * a memory file, starts one reader per part with a pipe as its output, polls the pipes until they
 * close, then reaps the children and appends their texts in part order. The first reason to give
 * up goes into `stopped`, which ends the loops, has the children killed and becomes the error.
 * PdfTextReading runs the same function on a thread and interrupts it through an eventfd.
 */
#include "app/extract/pdf_text.hpp"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/io/file_io.hpp"

extern char** environ;

namespace quillet {
namespace {

using core::make_error;
using Clock = std::chrono::steady_clock;

constexpr const char* READER_NAME = "quillet-pdf-text";

// The reader beside this program's executable (the build tree), else where
// the package installs it; empty when neither is there.
std::string find_reader() {
  char self[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the returned length.
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return {};
  const std::filesystem::path directory = std::filesystem::path(std::string(self, static_cast<std::size_t>(length))).parent_path();
  // For /usr/bin/quillet this tries /usr/bin/quillet-pdf-text, then
  // /usr/libexec/quillet/quillet-pdf-text.
  for (const std::filesystem::path& candidate :
       {directory / READER_NAME, directory.parent_path() / "libexec" / "quillet" / READER_NAME}) {
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

const std::string& reader_path() {
  // Looked up once per process; an empty result is kept too, so a reader installed later is found
  // only after a restart.
  static const std::string path = find_reader();
  return path;
}

// The document in a memory file that every reader maps as its input.
core::Result<int> document_file(std::string_view bytes) {
  const int fd = ::memfd_create("quillet-pdf", MFD_CLOEXEC);
  if (fd < 0) return make_error(os_error_text(errno));
  if (auto written = write_all_bytes(fd, bytes); !written.ok()) {
    ::close(fd);
    return make_error(written.error());
  }
  return fd;
}

// Starts one reader of part `part` of `parts`, its input `document` and its
// answer into `out`; the process id, or the error of starting it.
core::Result<pid_t> start_reader(int document, int out, const PdfTextLimits& limits, unsigned part,
                                 unsigned parts) {
  std::vector<std::string> arguments{reader_path(), limits.order == PdfTextOrder::Layout ? "layout" : "content",
                                     std::to_string(part), std::to_string(parts),
                                     std::to_string(limits.memory_bytes), std::to_string(limits.time.count())};
  std::vector<char*> argv;
  // These pointers reach into `arguments`, which must stay unchanged until posix_spawn returns.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // The duplicates on 0 and 1 lose the close-on-exec flag and survive into the reader, while the
  // descriptors they were made from close there.
  posix_spawn_file_actions_adddup2(&actions, document, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The reader gets the signals a limit sends, whatever this program blocks
  // or ignores.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGXCPU);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // The mask and the default set above are ignored unless these flags are raised.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int error = ::posix_spawn(&pid, reader_path().c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number instead of setting errno.
  if (error != 0) return make_error(os_error_text(error));
  return pid;
}

std::string mib(std::uint64_t bytes) {
  // 1 << 30 gives "1024 MiB"; 1000000 is no whole number of MiB and gives "1000000 bytes".
  return bytes % (1u << 20) == 0 ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes) + " bytes";
}

// How many children share the pages: small documents are not worth a second load.
unsigned worker_count(std::string_view bytes, const PdfTextLimits& limits) {
  constexpr std::size_t WORTH_SHARING = 256 * 1024;
  // A count set by the caller wins whatever the size; the reader itself refuses more than 64
  // parts. Otherwise 262143 bytes get one child and 262144 get one per processor, up to four.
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
  // Even an empty text arrives with its status byte, so an empty answer means failure. The exit
  // status is checked before the answer is looked at, so text cut short by a dying child is never
  // used.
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

// hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1, and 16
// becomes 4.
unsigned pdf_text_workers_per_processor() { return std::clamp(std::thread::hardware_concurrency(), 1u, 4u); }

core::Result<std::string> extract_pdf_text(const std::filesystem::path& path, const PdfTextLimits& limits) {
  auto bytes = read_file_bytes(path, MAX_DOCUMENT_FILE_BYTES);
  if (!bytes.ok()) return make_error(bytes.error());
  return extract_pdf_text_from_bytes(*bytes, limits);
}

namespace {

// The children's text; `stop`, when it is a descriptor, ends the reading
// (and the children) as soon as it becomes readable.
core::Result<std::string> read_pages(std::string_view bytes, const PdfTextLimits& limits, int stop) {
  const unsigned parts = worker_count(bytes, limits);
  std::vector<Child> children(parts);
  std::optional<std::string> stopped;
  if (reader_path().empty()) {
    stopped = std::string("its reader ") + READER_NAME + " is not installed beside the program";
  }
  // The -1 stands for "no document" when the reader is missing, and the close after the loop skips
  // it.
  const auto document = stopped ? core::Result<int>(-1) : document_file(bytes);
  if (!document.ok()) stopped = document.error();
  for (unsigned part = 0; part < parts && !stopped; ++part) {
    int pipe_ends[2];
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) {
      stopped = os_error_text(errno);
      break;
    }
    // The parent's copy of the write end has to be closed straight after this: while it is open
    // the pipe never reports its end, and the loop below would wait until the deadline.
    const auto pid = start_reader(*document, pipe_ends[1], limits, part, parts);
    ::close(pipe_ends[1]);
    if (!pid.ok()) {
      stopped = pid.error();
      ::close(pipe_ends[0]);
      break;
    }
    children[part].pid = *pid;
    children[part].in = pipe_ends[0];
  }
  if (document.ok() && *document >= 0) ::close(*document);

  // Read the answers until every child closes its end, the deadline passes
  // or the text grows past its limit.
  const auto deadline = Clock::now() + limits.time;
  std::uint64_t total = 0;
  char chunk[65536];
  while (!stopped) {
    // Rebuilt each round from the pipes still open. waits[i] belongs to waiting[i], so the stop
    // descriptor may only be added after all of them.
    std::vector<pollfd> waits;
    std::vector<Child*> waiting;
    for (Child& child : children) {
      if (child.in < 0) continue;
      waits.push_back({child.in, POLLIN, 0});
      waiting.push_back(&child);
    }
    // Tested before `stop` is added, or the loop would go on waiting for a stop after the last
    // answer.
    if (waits.empty()) break;
    if (stop >= 0) waits.push_back({stop, POLLIN, 0});
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      stopped = "reading its text took longer than " + std::to_string(limits.time.count()) + " s";
      break;
    }
    const int ready = ::poll(waits.data(), waits.size(), static_cast<int>(std::min<long long>(left, INT_MAX)));
    // A timeout or an interrupted poll goes round again; the check of `left` above decides whether
    // time is up.
    if (ready <= 0) continue;
    if (stop >= 0 && waits.back().revents != 0) {
      stopped = "its reading was stopped";
      break;
    }
    for (std::size_t index = 0; index < waiting.size() && !stopped; ++index) {
      if (waits[index].revents == 0) continue;
      Child& child = *waiting[index];
      const ssize_t got = ::read(child.in, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        ::close(child.in);
        child.in = -1;
        continue;
      }
      // Counted before the chunk is kept, so the answers can't outgrow the limit. With 512 MiB and
      // 4 parts, 536870916 bytes pass and one more stops the reading.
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
    // A part that was never started has pid -1, and kill(-1) would signal every process this one
    // may signal.
    if (child.pid < 0) continue;
    // Killing comes before waitpid, which would otherwise wait for a child that may still be
    // working.
    if (stopped) ::kill(child.pid, SIGKILL);
    while (::waitpid(child.pid, &child.status, 0) < 0 && errno == EINTR) {
    }
  }
  if (stopped) return make_error(*stopped);

  std::string text;
  for (const Child& child : children) {
    // One failed part fails the whole reading; a text with pages missing is not handed back.
    if (auto failure = failure_of(child, limits)) return make_error(*failure);
    text.append(child.answer, 1, std::string::npos);
  }
  return text;
}

}  // namespace

core::Result<std::string> extract_pdf_text_from_bytes(std::string_view bytes, const PdfTextLimits& limits) {
  return read_pages(bytes, limits, -1);
}

PdfTextReading::PdfTextReading(std::string bytes, const PdfTextLimits& limits)
    : bytes_(std::move(bytes)), stop_(::eventfd(0, EFD_CLOEXEC)) {
  if (stop_ < 0) {
    text_ = make_error(os_error_text(errno));
    return;
  }
  // Started last, once `bytes_` and `stop_` are set, since the thread uses both. `limits` is
  // captured by copy because the caller's object may be gone while the thread runs.
  reader_ = std::jthread([this, limits] { text_ = read_pages(bytes_, limits, stop_); });
}

PdfTextReading::~PdfTextReading() {
  if (reader_.joinable()) {
    const std::uint64_t one = 1;
    // Nothing reads the eventfd, so it stays readable and the poll loop sees it even if it gets
    // there later. The join must precede the close below, as the thread still polls this
    // descriptor.
    [[maybe_unused]] const ssize_t put = ::write(stop_, &one, sizeof one);
    reader_.join();
  }
  if (stop_ >= 0) ::close(stop_);
}

core::Result<std::string> PdfTextReading::text() {
  // The join also makes the thread's write to `text_` visible here, so no lock is needed.
  if (reader_.joinable()) reader_.join();
  if (!text_) return make_error("its text was already taken");
  core::Result<std::string> text = std::move(*text_);
  text_.reset();
  return text;
}

}  // namespace quillet
