#include "app/io/token_key.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "app/io/file_io.hpp"

namespace quillet {
namespace {

using core::make_error;

std::string system_error(const std::string& step) { return step + ": " + std::strerror(errno); }

core::Result<core::TokenKey> random_key() {
  core::TokenKey key;
  std::size_t filled = 0;
  while (filled < key.bytes.size()) {
    const ssize_t got = getrandom(key.bytes.data() + filled, key.bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return make_error(system_error("couldn't make a token key"));
    }
    filled += static_cast<std::size_t>(got);
  }
  return key;
}

// Reads exactly the key's bytes from an opened regular file.
core::Result<core::TokenKey> read_key(int fd, const std::string& shown) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return make_error(system_error("couldn't read token key " + shown));
  if (!S_ISREG(info.st_mode)) return make_error("couldn't read token key " + shown + ": not a regular file");
  if (info.st_size != static_cast<off_t>(sizeof(core::TokenKey::bytes))) {
    return make_error("couldn't read token key " + shown + ": not a 32-byte file");
  }
  // A key others could read, or one also reachable under another name
  // (a hard link someone else placed), is not a secret of this user's.
  if ((info.st_mode & 077) != 0 || info.st_uid != geteuid()) {
    return make_error("won't use token key " + shown + ": other users can read it or it isn't yours");
  }
  if (info.st_nlink != 1) return make_error("won't use token key " + shown + ": it has other names (hard links)");
  core::TokenKey key;
  std::size_t filled = 0;
  while (filled < key.bytes.size()) {
    const ssize_t got = read(fd, key.bytes.data() + filled, key.bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return make_error("couldn't read token key " + shown + ": file ended early");
    filled += static_cast<std::size_t>(got);
  }
  return key;
}

// A FIFO at the key's name would block a plain open until someone writes
// to it: O_NONBLOCK opens it at once, and the checks then refuse it.
core::Result<core::TokenKey> open_existing(const std::filesystem::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return make_error(system_error("couldn't open token key " + path.string()));
  auto key = read_key(fd, path.string());
  close(fd);
  return key;
}

bool write_all(int fd, const core::TokenKey& key) {
  const std::string_view bytes(reinterpret_cast<const char*>(key.bytes.data()), key.bytes.size());
  return write_all_bytes(fd, bytes).ok() && fsync(fd) == 0;
}

}  // namespace

core::Result<std::filesystem::path> token_key_path() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  if (data_home != nullptr && data_home[0] == '/') {
    base = data_home;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return make_error("couldn't find the user's data folder");
    base = std::filesystem::path(home) / ".local" / "share";
  }
  return base / "quillet" / "token.key";
}

core::Result<core::TokenKey> load_or_create_token_key(const std::filesystem::path& path) {
  std::error_code ignored;
  const std::filesystem::path folder = path.parent_path();
  std::filesystem::create_directories(folder.parent_path(), ignored);
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return make_error(system_error("couldn't make folder " + folder.string()));
  }
  if (access(path.c_str(), F_OK) == 0 || errno != ENOENT) return open_existing(path);
  // Also true for a dangling link: O_EXCL with O_NOFOLLOW refuses it.

  auto key = random_key();
  if (!key.ok()) return key;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return open_existing(path);  // made meanwhile by another start, or a link
    return make_error(system_error("couldn't create token key " + path.string()));
  }
  const bool written = write_all(fd, *key);
  close(fd);
  if (!written) {
    unlink(path.c_str());  // a short key would be refused on the next start
    return make_error("couldn't write token key " + path.string());
  }
  return key;
}

namespace {

struct UserKey {
  core::TokenKey key;
  std::optional<std::string> problem;
};

const UserKey& user_key() {
  static const UserKey key = [] {
    auto path = token_key_path();
    std::string why = path.ok() ? std::string() : path.error();
    if (path.ok()) {
      auto loaded = load_or_create_token_key(*path);
      if (loaded.ok()) return UserKey{*loaded, std::nullopt};
      why = loaded.error();
    }
    const std::string problem = "Tokens will differ after a restart: " + why;
    if (auto fresh = random_key(); fresh.ok()) return UserKey{*fresh, problem};
    return UserKey{core::TokenKey{}, problem};  // getrandom can't fail on a supported kernel
  }();
  return key;
}

}  // namespace

const core::TokenKey& user_token_key() { return user_key().key; }

const std::optional<std::string>& token_key_problem() { return user_key().problem; }

}  // namespace quillet
