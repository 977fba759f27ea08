/*
 * Builds a ZIP archive in two growing strings. Each add() appends a local header with its data to
 * one string and the matching central directory record to the other; finish() puts the second
 * behind the first and closes with the end record. The time set by create() is stamped on each
 * entry. All checks and the compression in add() come before the first byte is appended, so a
 * refused entry leaves the archive as it was and the caller may go on adding.
 */
#include "app/package/zip_writer.hpp"

#include <sys/stat.h>
#include <zlib.h>

#include <ctime>
#include <limits>

#include "app/text/utf8.hpp"

namespace quillet {
namespace {

using core::make_error;

constexpr std::uint16_t STORED = 0;
constexpr std::uint16_t DEFLATED = 8;
constexpr std::uint16_t VERSION_NEEDED = 20;                 // 2.0: deflate, folders
constexpr std::uint16_t VERSION_MADE_BY = (3 << 8) | 20;     // Unix, 2.0
constexpr std::uint16_t UTF8_NAME_FLAG = 1 << 11;
// The largest number a 32-bit size or offset field can hold, 4294967295.
constexpr std::uint64_t MAX_PLAIN_SIZE = std::numeric_limits<std::uint32_t>::max();

// ZIP numbers are little-endian whatever the machine: 0x04034b50 passed to put32() comes out as
// the bytes 50 4B 03 04, which begin with "PK".
void put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// Raw deflate (no zlib header) at the default level, as ZIP wants it.
core::Result<std::string> deflate_raw(std::string_view content) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return make_error("Internal error");
  }
  // With room for the worst case, a single deflate() call with Z_FINISH can take all the input and
  // reach Z_STREAM_END; the spare bytes are cut off below.
  std::string out(deflateBound(&stream, static_cast<uLong>(content.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  // Does not cut the length: add() refuses content above MAX_PLAIN_SIZE before it gets here.
  stream.avail_in = static_cast<uInt>(content.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  const auto produced = static_cast<std::size_t>(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) return make_error("Compression error");
  out.resize(produced);
  return out;
}

bool is_ascii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

core::Result<ZipWriter> ZipWriter::create() {
  ZipWriter writer;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // DOS years count from 1980, so an earlier clock is raised to 1980 rather than giving a negative
  // year.
  const int year = local.tm_year + 1900 < 1980 ? 1980 : local.tm_year + 1900;
  // Hours, minutes and two-second steps share 16 bits: 13:45:30 gives 26624 + 1440 + 15 = 28079,
  // and an odd second is rounded down.
  writer.dos_time_ = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  writer.dos_date_ = static_cast<std::uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  return writer;
}

core::Result<std::monostate> ZipWriter::add(std::string_view name, std::string_view content, ZipEntryOptions options) {
  if (finished_) return make_error("the archive is already finished");
  if (name.empty() || name.size() > 0xFFFF) return make_error("Invalid argument");
  const bool folder = name.back() == '/';
  if (folder && !content.empty()) return make_error("Invalid argument");
  if (options.compression_method != STORED && options.compression_method != DEFLATED) {
    return make_error("Compression method not supported");
  }
  // Sizes and offsets are written in 32 bits; beyond that ZIP64 would be
  // needed, and no document this program writes comes near it.
  if (entries_ == 0xFFFF || content.size() > MAX_PLAIN_SIZE || archive_.size() > MAX_PLAIN_SIZE) {
    return make_error("the archive would be too large");
  }

  // Folders and empty files are stored whatever the options ask, since deflating nothing would
  // still produce bytes.
  const std::uint16_t method = folder || content.empty() ? STORED : options.compression_method;
  // Declared outside the branch because `data` may point into it until the entry is appended.
  std::string compressed_storage;
  std::string_view data = content;
  if (method == DEFLATED) {
    auto compressed = deflate_raw(content);
    if (!compressed.ok()) return make_error(compressed.error());
    compressed_storage = std::move(compressed).value();
    data = compressed_storage;
  }
  // Only now is the stored length known; deflate can make content that does not compress slightly
  // longer than it was.
  if (data.size() > MAX_PLAIN_SIZE || archive_.size() + data.size() > MAX_PLAIN_SIZE) {
    return make_error("the archive would be too large");
  }
  // The checksum covers the uncompressed content, not `data`; readers compare it after unpacking.
  const auto crc = static_cast<std::uint32_t>(
      crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(content.data()), content.size()));
  const std::uint16_t flags = !is_ascii(name) && is_valid_utf8(name) ? UTF8_NAME_FLAG : 0;
  // Taken before the header is appended, because the directory record must point at the header's
  // first byte.
  const auto offset = static_cast<std::uint32_t>(archive_.size());
  const auto name_length = static_cast<std::uint32_t>(name.size());

  // Sizes and checksum are already known, so they stand in the header itself. The values shared
  // with the directory record below must stay equal: the reader refuses an archive in which the
  // two disagree.
  put32(archive_, 0x04034b50);
  put16(archive_, VERSION_NEEDED);
  put16(archive_, flags);
  put16(archive_, method);
  put16(archive_, dos_time_);
  put16(archive_, dos_date_);
  put32(archive_, crc);
  put32(archive_, static_cast<std::uint32_t>(data.size()));
  put32(archive_, static_cast<std::uint32_t>(content.size()));
  put16(archive_, name_length);
  put16(archive_, 0);
  archive_.append(name);
  archive_.append(data);

  const std::uint32_t type = folder ? S_IFDIR : S_IFREG;
  put32(directory_, 0x02014b50);
  put16(directory_, VERSION_MADE_BY);
  put16(directory_, VERSION_NEEDED);
  put16(directory_, flags);
  put16(directory_, method);
  put16(directory_, dos_time_);
  put16(directory_, dos_date_);
  put32(directory_, crc);
  put32(directory_, static_cast<std::uint32_t>(data.size()));
  put32(directory_, static_cast<std::uint32_t>(content.size()));
  put16(directory_, name_length);
  put16(directory_, 0);  // extra field
  put16(directory_, 0);  // comment
  put16(directory_, 0);  // disk
  put16(directory_, 0);  // internal attributes
  // The upper half is the Unix mode and the lower half the DOS attributes, where 0x10 means
  // folder. A file with 0644 gives 0x81A40000, a folder with 0755 gives 0x41ED0010. The mask keeps
  // type bits in the caller's mode from mixing with `type`.
  put32(directory_, ((type | (options.unix_mode & 07777)) << 16) | (folder ? 0x10u : 0u));
  put32(directory_, offset);
  directory_.append(name);
  ++entries_;
  return std::monostate{};
}

core::Result<std::string> ZipWriter::finish() {
  if (finished_) return make_error("the archive is already finished");
  // Set before the size check, so a finish() that fails spends the writer too.
  finished_ = true;
  if (archive_.size() + directory_.size() > MAX_PLAIN_SIZE) return make_error("the archive would be too large");
  // Both lengths are read before archive_ is moved from, and the first is also where the directory
  // will start.
  const auto directory_offset = static_cast<std::uint32_t>(archive_.size());
  const auto directory_size = static_cast<std::uint32_t>(directory_.size());
  std::string bytes = std::move(archive_);
  bytes += directory_;
  directory_.clear();
  put32(bytes, 0x06054b50);
  put16(bytes, 0);  // this disk
  put16(bytes, 0);  // the directory's disk
  // The count is written twice, for this disk and for the whole archive; add() stops at 0xFFFF
  // entries, so it fits.
  put16(bytes, entries_);
  put16(bytes, entries_);
  put32(bytes, directory_size);
  put32(bytes, directory_offset);
  put16(bytes, 0);  // comment
  return bytes;
}

}  // namespace quillet
