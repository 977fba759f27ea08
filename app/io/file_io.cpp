#include "app/io/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "app/io/unfinished_copies.hpp"

namespace quillet {
namespace {

using core::make_error;

// Closes the descriptor it owns.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

core::Error last_os_error() { return make_error(os_error_text(errno)); }

std::string_view kind_of(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

std::string size_text(std::uint64_t bytes) {
  if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

// Opened without blocking (a FIFO with no writer would hold open() forever)
// and checked on the descriptor itself, so nothing can be swapped in between.
core::Result<std::monostate> open_regular(const std::filesystem::path& path, int& fd, struct stat& info) {
  fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return last_os_error();
  if (::fstat(fd, &info) != 0) return last_os_error();
  if (S_ISDIR(info.st_mode)) return make_error(os_error_text(EISDIR));
  if (!S_ISREG(info.st_mode)) {
    return make_error(path.filename().string() + " is " + std::string(kind_of(info.st_mode)) +
                      ", not a regular file");
  }
  // Regular files never block; reads after this are ordinary.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return std::monostate{};
}

}  // namespace

core::Result<std::monostate> write_all_bytes(int fd, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (put < 0) {
      if (errno == EINTR) continue;
      return last_os_error();
    }
    if (put == 0) return make_error("failed to write whole buffer");
    written += static_cast<std::size_t>(put);
  }
  return std::monostate{};
}

std::string os_error_text(int error_number) {
  char buffer[256];
  // The GNU strerror_r may return a static string instead of filling the buffer.
  const char* description = ::strerror_r(error_number, buffer, sizeof buffer);
  return std::string(description) + " (os error " + std::to_string(error_number) + ")";
}

core::Result<std::string> read_file_bytes(const std::filesystem::path& path, std::uint64_t max_bytes) {
  int raw = -1;
  struct stat info {};
  auto opened = open_regular(path, raw, info);
  FileDescriptor file(raw);
  if (!opened.ok()) return make_error(opened.error());

  const auto too_large = [&] { return make_error("the file is larger than " + size_text(max_bytes)); };
  if (static_cast<std::uint64_t>(info.st_size) > max_bytes) return too_large();
  std::string bytes;
  if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      return last_os_error();
    }
    if (got == 0) break;
    // A file that grows while it is read is still held to the limit.
    if (bytes.size() + static_cast<std::size_t>(got) > max_bytes) return too_large();
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  return bytes;
}

ReplacingFile::ReplacingFile(int fd, std::filesystem::path temporary, std::filesystem::path target, bool unnamed)
    : fd_(fd), temporary_(std::move(temporary)), target_(std::move(target)), unnamed_(unnamed) {}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : fd_(other.fd_),
      temporary_(std::move(other.temporary_)),
      target_(std::move(other.target_)),
      unnamed_(other.unnamed_) {
  other.fd_ = -1;
  other.temporary_.clear();
}

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // An unnamed file goes with its last descriptor.
  if (!temporary_.empty() && !unnamed_) {
    ::unlink(temporary_.c_str());
    forget_unfinished_copy(temporary_);
  }
  temporary_.clear();
}

namespace {

// A hidden name that no cleaned copy can have, in `folder`.
std::filesystem::path hidden_name(const std::filesystem::path& folder, std::mt19937_64& random) {
  char name[40];
  std::snprintf(name, sizeof name, ".quillet-%016llx.tmp", static_cast<unsigned long long>(random()));
  return folder.empty() ? std::filesystem::path(name) : folder / name;
}

std::mt19937_64 seeded_random() {
  std::random_device seed;
  return std::mt19937_64(seed());
}

}  // namespace

core::Result<ReplacingFile> ReplacingFile::create(const std::filesystem::path& target, Naming naming) {
  const std::filesystem::path folder = target.parent_path();
  // First an unnamed file: nothing of it is seen in the folder until it is
  // complete, and a process killed half-way leaves nothing behind.
  if (naming == Naming::UnnamedWhereSupported) {
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    const int unnamed = ::open(where.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (unnamed >= 0) return ReplacingFile(unnamed, "/proc/self/fd/" + std::to_string(unnamed), target, true);
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return last_os_error();
  }
  // File systems without unnamed files: a hidden name, made exclusively so
  // that nothing standing there already (a file, a link, a FIFO) is reused.
  std::mt19937_64 random = seeded_random();
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::filesystem::path temporary = hidden_name(folder, random);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      note_unfinished_copy(temporary, fd);
      return ReplacingFile(fd, std::move(temporary), target, false);
    }
    if (errno != EEXIST) return last_os_error();
  }
  return make_error(os_error_text(EEXIST));
}

core::Result<std::monostate> ReplacingFile::write(std::string_view bytes) {
  if (fd_ < 0) return make_error("the file is already closed");
  return write_all_bytes(fd_, bytes);
}

core::Result<std::monostate> ReplacingFile::commit() {
  if (fd_ < 0) return make_error("the file is already closed");
  // A full disk can surface only at the flush or the close.
  if (::fsync(fd_) != 0) return last_os_error();
  if (unnamed_) {
    // An unnamed file gets a hidden name first (linkat can't replace what
    // stands at the target), then takes the target's place as a named one.
    std::mt19937_64 random = seeded_random();
    const std::filesystem::path folder = target_.parent_path();
    std::filesystem::path named;
    for (int attempt = 0; attempt < 16 && named.empty(); ++attempt) {
      std::filesystem::path candidate = hidden_name(folder, random);
      if (::linkat(AT_FDCWD, temporary_.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        note_unfinished_copy(candidate, fd_);
        named = std::move(candidate);
      } else if (errno != EEXIST) {
        return last_os_error();
      }
    }
    if (named.empty()) return make_error(os_error_text(EEXIST));
    temporary_ = std::move(named);
    unnamed_ = false;
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return last_os_error();
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return last_os_error();
  forget_unfinished_copy(temporary_);
  temporary_.clear();
  return std::monostate{};
}

core::Result<std::size_t> write_file_bytes(const std::filesystem::path& path, std::string_view bytes) {
  auto file = ReplacingFile::create(path);
  if (!file.ok()) return make_error(file.error());
  auto written = file->write(bytes);
  if (!written.ok()) return make_error(written.error());
  auto committed = file->commit();
  if (!committed.ok()) return make_error(committed.error());
  return bytes.size();
}

}  // namespace quillet
