/*
 * Opens ZIP archives read-only through libzip, from memory or from a path, and hands out the
 * metadata and unpacked content of their entries. Both ways of opening run check_entries before
 * they return, so a caller gets no archive whose names or headers failed it. read holds each entry
 * to a limit of its own and the archive to a total, which it tracks in unpacked_ across calls.
 * Names are compared as raw bytes throughout, in the checks as in the lookups.
 */
#include "app/package/zip_archive.hpp"

#include <zip.h>

#include <algorithm>
#include <functional>
#include <set>
#include <variant>

namespace quillet {
namespace {

using core::make_error;

// The text belongs to the zip_error_t, so it is copied before zip_error_fini releases it.
std::string error_text(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

constexpr std::string_view DAMAGED = "this package is damaged: ";

// A name that would leave the folder a package is unpacked into, or that
// readers split differently ("a\\b" is one name to some, a folder to others).
bool unsafe_name(std::string_view name) {
  // The test for a colon in second place catches drive prefixes such as "C:".
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      (name.size() >= 2 && name[1] == ':')) {
    return true;
  }
  std::size_t at = 0;
  while (at <= name.size()) {
    // The last piece has no slash after it, so npos is cut down to the name's length. For "a/.."
    // the pieces are "a" (0 to 1) and ".." (2 to 4), which is refused; "a..b" is one piece and
    // passes.
    const std::size_t slash = std::min(name.find('/', at), name.size());
    if (name.substr(at, slash - at) == "..") return true;
    at = slash + 1;
  }
  return false;
}

// Refuses an archive whose entries readers would not all take alike: an
// unsafe name, or a local header that disagrees with the central directory
// (a reader that walks the local headers would find other names or bytes
// than one that follows the directory). `strict` is the same source opened
// again with libzip's consistency checks.
core::Result<std::monostate> check_entries(zip_t* archive, const std::function<zip_t*()>& strict) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  std::set<std::string> names;
  for (zip_int64_t index = 0; index < count; ++index) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW);
    if (name == nullptr) return make_error(std::string(DAMAGED) + "an entry has no name");
    if (unsafe_name(name)) return make_error(std::string(DAMAGED) + "the entry \"" + name + "\" has an unsafe name");
    // Readers take one or the other of two entries of one name.
    if (!names.insert(name).second) return make_error(std::string(DAMAGED) + "the entry \"" + name + "\" appears twice");
  }
  // Opened only once the names have passed, so a bad name is reported by name and not as a header
  // mismatch.
  zip_t* checked = strict();
  if (checked == nullptr) {
    return make_error(std::string(DAMAGED) + "an entry's local header disagrees with the central directory");
  }
  // Only the success of the strict open matters; the handle itself isn't used.
  zip_discard(checked);
  return std::monostate{};
}

}  // namespace

void ZipArchive::Closer::operator()(zip* archive) const {
  // Nothing was changed, so nothing must be written back.
  zip_discard(archive);
}

ZipArchive::ZipArchive(std::unique_ptr<std::string> bytes, std::unique_ptr<zip, Closer> archive)
    : bytes_(std::move(bytes)), archive_(std::move(archive)) {}

ZipArchive::~ZipArchive() = default;

core::Result<ZipArchive> ZipArchive::open_bytes(std::string bytes, std::uint64_t max_total_bytes) {
  // libzip takes an empty input for an empty archive; a file of no bytes is
  // not a package.
  if (bytes.empty()) return make_error(error_text(ZIP_ER_NOZIP));
  // libzip reads from this buffer for as long as the archive is open. Keeping the string on the
  // heap fixes its address; a short string moved along with the ZipArchive would take its
  // characters elsewhere.
  auto owned = std::make_unique<std::string>(std::move(bytes));
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer, which stays owned by the string.
  zip_source_t* source = zip_source_buffer_create(owned->data(), owned->size(), 0, &error);
  if (source == nullptr) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return make_error(text);
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (archive == nullptr) {
    // libzip takes over the source only when the open succeeds, so after a failure it must be
    // freed here.
    zip_source_free(source);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return make_error(text);
  }
  zip_error_fini(&error);
  // Built before the check so that a failed check closes the archive on return. The check also
  // needs bytes_ for its second source, as the first now belongs to the open archive.
  ZipArchive opened(std::move(owned), std::unique_ptr<zip, Closer>(archive));
  auto checked = check_entries(archive, [&opened]() -> zip_t* {
    zip_source_t* again = zip_source_buffer_create(opened.bytes_->data(), opened.bytes_->size(), 0, nullptr);
    if (again == nullptr) return nullptr;
    zip_t* strict = zip_open_from_source(again, ZIP_RDONLY | ZIP_CHECKCONS, nullptr);
    if (strict == nullptr) zip_source_free(again);
    return strict;
  });
  if (!checked.ok()) return make_error(checked.error());
  opened.max_total_bytes_ = max_total_bytes;
  return opened;
}

core::Result<ZipArchive> ZipArchive::open_file(const std::filesystem::path& path) {
  std::error_code size_error;
  // The error_code forms don't throw. A missing path fails this test and goes on to zip_open,
  // which supplies the error.
  if (std::filesystem::is_regular_file(path, size_error) && std::filesystem::file_size(path, size_error) == 0) {
    return make_error(error_text(ZIP_ER_NOZIP));
  }
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (archive == nullptr) return make_error(error_text(code));
  // No bytes are held here, because libzip reads from the file itself.
  ZipArchive opened(nullptr, std::unique_ptr<zip, Closer>(archive));
  auto checked = check_entries(archive, [&path]() -> zip_t* {
    int ignored = 0;
    return zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &ignored);
  });
  if (!checked.ok()) return make_error(checked.error());
  return opened;
}

std::size_t ZipArchive::entry_count() const {
  const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
  return count < 0 ? 0 : static_cast<std::size_t>(count);
}

core::Result<ZipEntry> ZipArchive::entry(std::size_t index) const {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_.get(), index, ZIP_FL_ENC_RAW, &stat) != 0) {
    return make_error(zip_strerror(archive_.get()));
  }
  ZipEntry entry;
  // libzip marks which fields it filled in; a field that isn't marked keeps the default of
  // ZipEntry.
  if ((stat.valid & ZIP_STAT_NAME) != 0 && stat.name != nullptr) entry.name = stat.name;
  if ((stat.valid & ZIP_STAT_SIZE) != 0) entry.size = stat.size;
  if ((stat.valid & ZIP_STAT_COMP_METHOD) != 0) entry.compression_method = stat.comp_method;
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  // The upper 16 bits are a Unix mode only when the entry says it was made on Unix. The mask drops
  // the file type, so 0100644 becomes 0644. A mode of 0 counts as not recorded, and
  // rewrite_package then uses its own default.
  if (zip_file_get_external_attributes(archive_.get(), index, 0, &system, &attributes) == 0 &&
      system == ZIP_OPSYS_UNIX && (attributes >> 16) != 0) {
    entry.unix_mode = (attributes >> 16) & 07777;
  }
  return entry;
}

std::optional<std::size_t> ZipArchive::find(std::string_view name) const {
  // libzip needs a zero-terminated name, which a string_view doesn't promise.
  const std::string key(name);
  const zip_int64_t index = zip_name_locate(archive_.get(), key.c_str(), ZIP_FL_ENC_RAW);
  if (index < 0) return std::nullopt;
  return static_cast<std::size_t>(index);
}

// Limits are applied twice: to the declared size before anything is unpacked, then to the real
// size after each chunk, because the declared size may be absent or wrong.
core::Result<std::string> ZipArchive::read(std::size_t index, std::uint64_t max_bytes) const {
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive_.get(), index, 0));
  if (!file) return make_error(zip_strerror(archive_.get()));

  std::string content;
  zip_stat_t stat;
  zip_stat_init(&stat);
  std::optional<zip_uint64_t> declared;
  const auto too_large = [&] {
    const char* name = zip_get_name(archive_.get(), index, ZIP_FL_ENC_RAW);
    return make_error(std::string(name != nullptr ? name : "an entry") + " is larger than " +
                      std::to_string(max_bytes >> 20) + " MiB unpacked");
  };
  const auto over_budget = [&] {
    const std::uint64_t limit = max_total_bytes_;
    // A limit of 2097152 is shown as "2 MiB"; 1572864 isn't a whole number of MiB and is shown in
    // bytes.
    return make_error("the package unpacks to more than " +
                      (limit % (1u << 20) == 0 ? std::to_string(limit >> 20) + " MiB" : std::to_string(limit) + " bytes"));
  };
  // What is left of the total: with a limit of 100 and 70 already unpacked, 30. The comparison
  // keeps the unsigned subtraction from wrapping around.
  const std::uint64_t budget = max_total_bytes_ > unpacked_ ? max_total_bytes_ - unpacked_ : 0;
  if (zip_stat_index(archive_.get(), index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0) {
    declared = stat.size;
    if (stat.size > max_bytes) return too_large();
    if (stat.size > budget) return over_budget();
    // A damaged directory may claim anything: reserve no more than a hint.
    content.reserve(static_cast<std::size_t>(std::min<zip_uint64_t>(stat.size, 64u << 20)));
  }
  char chunk[65536];
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
    if (got < 0) return make_error(zip_file_strerror(file.get()));
    if (got == 0) break;
    content.append(chunk, static_cast<std::size_t>(got));
    // libzip checks the size only once the data ends; an entry that inflates
    // past what the directory declares would otherwise fill memory first.
    if (declared && content.size() > *declared) return make_error(error_text(ZIP_ER_INCONS));
    // The checks follow the append, so the content passes a limit by at most one chunk of 65536
    // bytes before the read ends.
    if (content.size() > max_bytes) return too_large();
    if (content.size() > budget) return over_budget();
  }
  // Only a completed read is counted, and reading the same entry twice counts it twice.
  unpacked_ += content.size();
  return content;
}

// Unpacks at most `count` bytes and neither checks nor adds to the limits of read. The buffer is
// allocated at full size first, so `count` should stay modest.
core::Result<std::string> ZipArchive::read_start(std::size_t index, std::size_t count) const {
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive_.get(), index, 0));
  if (!file) return make_error(zip_strerror(archive_.get()));
  std::string content(count, '\0');
  std::size_t have = 0;
  // zip_fread may return fewer bytes than asked for, so it is called until the buffer is full or
  // the entry ends; the resize then trims a short entry.
  while (have < count) {
    const zip_int64_t got = zip_fread(file.get(), content.data() + have, count - have);
    if (got < 0) return make_error(zip_file_strerror(file.get()));
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  content.resize(have);
  return content;
}

core::Result<std::string> ZipArchive::read(std::string_view name) const {
  const auto index = find(name);
  // A missing name is an error here, which is why read_relationships asks find first.
  if (!index) return make_error("no entry " + std::string(name));
  return read(*index);
}

}  // namespace quillet
