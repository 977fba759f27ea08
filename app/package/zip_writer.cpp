#include "app/package/zip_writer.hpp"

#include <sys/stat.h>
#include <zip.h>

#include <variant>

namespace quillet {
namespace {

using core::make_error;

std::string take_message(zip_error_t& error) {
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// libzip writes nothing at all for an archive without entries.
constexpr std::string_view EMPTY_ARCHIVE("PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22);

}  // namespace

void ZipWriter::Discard::operator()(zip* archive) const { zip_discard(archive); }
void ZipWriter::SourceFree::operator()(zip_source* source) const { zip_source_free(source); }

ZipWriter::ZipWriter(std::unique_ptr<zip_source, SourceFree> buffer, std::unique_ptr<zip, Discard> archive)
    : buffer_(std::move(buffer)),
      archive_(std::move(archive)),
      contents_(std::make_unique<std::deque<std::string>>()) {}

ZipWriter::~ZipWriter() = default;

core::Result<ZipWriter> ZipWriter::create() {
  zip_error_t error;
  zip_error_init(&error);
  std::unique_ptr<zip_source, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) return make_error(take_message(error));
  // The archive takes a reference on open; keep ours to read the result.
  zip_source_keep(buffer.get());
  zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    zip_source_free(buffer.get());  // the reference the archive did not take
    return make_error(take_message(error));
  }
  zip_error_fini(&error);
  return ZipWriter(std::move(buffer), std::unique_ptr<zip, Discard>(archive));
}

core::Result<std::monostate> ZipWriter::add(std::string_view name, std::string content, ZipEntryOptions options) {
  if (!archive_) return make_error("the archive is already finished");
  const std::string key(name);
  const bool folder = !key.empty() && key.back() == '/';
  zip_int64_t index = -1;
  if (folder && content.empty()) {
    index = zip_dir_add(archive_.get(), key.c_str(), ZIP_FL_ENC_GUESS);
  } else {
    const std::string& kept = contents_->emplace_back(std::move(content));
    zip_source_t* source = zip_source_buffer(archive_.get(), kept.data(), kept.size(), 0);
    if (source == nullptr) return make_error(zip_strerror(archive_.get()));
    index = zip_file_add(archive_.get(), key.c_str(), source, ZIP_FL_ENC_GUESS);
    if (index < 0) zip_source_free(source);
  }
  if (index < 0) return make_error(zip_strerror(archive_.get()));
  const auto entry = static_cast<zip_uint64_t>(index);
  if (!folder && zip_set_file_compression(archive_.get(), entry, options.compression_method, 0) != 0) {
    return make_error(zip_strerror(archive_.get()));
  }
  const zip_uint32_t type = folder ? S_IFDIR : S_IFREG;
  if (zip_file_set_external_attributes(archive_.get(), entry, 0, ZIP_OPSYS_UNIX,
                                       (type | (options.unix_mode & 07777)) << 16) != 0) {
    return make_error(zip_strerror(archive_.get()));
  }
  ++entries_;
  return std::monostate{};
}

core::Result<std::string> ZipWriter::finish() {
  if (!archive_) return make_error("the archive is already finished");
  if (zip_close(archive_.get()) != 0) return make_error(zip_strerror(archive_.get()));
  archive_.release();  // zip_close freed it
  contents_->clear();
  if (entries_ == 0) return std::string(EMPTY_ARCHIVE);

  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(buffer_.get(), &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
    return make_error(zip_error_strerror(zip_source_error(buffer_.get())));
  }
  std::string bytes(static_cast<std::size_t>(stat.size), '\0');
  if (zip_source_open(buffer_.get()) != 0) return make_error(zip_error_strerror(zip_source_error(buffer_.get())));
  std::size_t at = 0;
  while (at < bytes.size()) {
    const zip_int64_t got = zip_source_read(buffer_.get(), bytes.data() + at, bytes.size() - at);
    if (got <= 0) break;
    at += static_cast<std::size_t>(got);
  }
  zip_source_close(buffer_.get());
  if (at != bytes.size()) return make_error("the written archive could not be read back");
  return bytes;
}

}  // namespace quillet
