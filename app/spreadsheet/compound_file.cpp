/*
 * Opens a container by loading its tables in dependency order: the header gives the sector size
 * and the FAT's location, the FAT lets the directory be read as a chain, and the directory's root
 * entry leads to the mini stream. Later reads look up an entry, then follow its chain through the
 * FAT or, for small streams, the mini FAT. Contents are returned as copies, while the object
 * itself keeps a view of the input. Damage met on the way comes back as an error result.
 */
#include "app/spreadsheet/compound_file.hpp"

#include <algorithm>

#include "app/text/ascii.hpp"
#include "app/text/byte_reader.hpp"
#include "app/text/utf8.hpp"

namespace quillet {
namespace {

using core::make_error;

constexpr std::string_view SIGNATURE = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::uint32_t END_OF_CHAIN = 0xFFFFFFFE;
constexpr std::uint32_t FREE_SECTOR = 0xFFFFFFFF;
constexpr std::uint32_t MINI_SECTOR_SIZE = 64;
constexpr std::size_t HEADER_DIFAT_ENTRIES = 109;

// The length is in bytes and may count the terminator: "Workbook" with 18 bytes gives 9 units, and
// the loop stops at the zero. A length larger than the field is cut to the field.
std::string entry_name(std::string_view raw, std::uint16_t length_in_bytes) {
  std::string name;
  const std::size_t units = std::min<std::size_t>(length_in_bytes, raw.size()) / 2;
  ByteReader reader(raw);
  for (std::size_t i = 0; i < units; ++i) {
    const std::uint16_t unit = reader.u16();
    if (unit == 0) break;
    append_utf8(name, unit);  // stream names of interest are plain ASCII
  }
  return name;
}

}  // namespace

core::Result<CompoundFile> CompoundFile::open(std::string_view bytes) {
  // The header fields read below, with the 109 FAT entries, end exactly at byte 512, so this size
  // check covers all of them and the reader needs no check of its own.
  if (bytes.size() < 512 || bytes.substr(0, 8) != SIGNATURE) return make_error("not an OLE2 compound file");
  CompoundFile file;
  file.bytes_ = bytes;

  ByteReader header(bytes.substr(0, 512));
  header.skip(0x1E);
  file.sector_shift_ = header.u16();
  const std::uint16_t mini_shift = header.u16();
  if ((file.sector_shift_ != 9 && file.sector_shift_ != 12) || mini_shift != 6) {
    return make_error("unsupported compound file sector size");
  }
  header.skip(6);
  header.skip(4);  // directory sector count (zero in version 3)
  const std::uint32_t fat_sector_count = header.u32();
  const std::uint32_t first_directory = header.u32();
  header.skip(4);  // transaction signature
  file.mini_cutoff_ = header.u32();
  const std::uint32_t first_mini_fat = header.u32();
  header.skip(4);  // mini FAT sector count: the chain itself says
  std::uint32_t difat_sector = header.u32();
  const std::uint32_t difat_sector_count = header.u32();

  const std::uint64_t sector_size = std::uint64_t{1} << file.sector_shift_;
  // The header takes up one whole sector, and a partial last sector still counts: 1600 bytes with
  // 512-byte sectors leave 1088, which makes 3 sectors. The min keeps the subtraction from
  // wrapping when the file is shorter than one sector.
  file.sector_count_ = (bytes.size() - std::min<std::uint64_t>(bytes.size(), sector_size) + sector_size - 1) /
                       sector_size;

  // Where the FAT lives: 109 entries in the header, the rest in a chain of DIFAT sectors.
  std::vector<std::uint32_t> fat_sectors;
  for (std::size_t i = 0; i < HEADER_DIFAT_ENTRIES; ++i) fat_sectors.push_back(header.u32());
  // The last four bytes of a DIFAT sector link to the next one, so a 512-byte sector holds 127
  // entries.
  const std::size_t per_difat = sector_size / 4 - 1;
  // The step limits end the walk even if the links form a loop.
  for (std::uint64_t step = 0; step < difat_sector_count && step < file.sector_count_ && difat_sector < file.sector_count_;
       ++step) {
    ByteReader difat(bytes.substr((difat_sector + 1) * sector_size, sector_size));
    for (std::size_t i = 0; i < per_difat; ++i) fat_sectors.push_back(difat.u32());
    difat_sector = difat.u32();
    if (!difat.ok()) return make_error("damaged compound file: truncated DIFAT sector");
  }
  if (fat_sector_count > fat_sectors.size() || fat_sector_count > file.sector_count_) {
    return make_error("damaged compound file: FAT larger than the file");
  }
  // The order matters: the FAT sectors are joined so that fat_[n] holds the sector that follows
  // sector n.
  for (std::uint32_t i = 0; i < fat_sector_count; ++i) {
    const std::uint32_t sector = fat_sectors[i];
    if (sector >= file.sector_count_) return make_error("damaged compound file: FAT sector out of range");
    // Sector 0 starts after the header, hence the plus one. The range check above keeps the start
    // inside the file, where substr would otherwise throw.
    ByteReader fat(bytes.substr((sector + 1) * sector_size, sector_size));
    while (fat.remaining() >= 4) file.fat_.push_back(fat.u32());
  }

  // The directory's length isn't known here, so UINT64_MAX asks for the chain up to its end
  // marker. This needs the complete FAT.
  auto directory = file.read_chain(first_directory, UINT64_MAX);
  if (!directory.ok()) return make_error(directory.error());
  // Entries are 128 bytes each; a shorter remainder is ignored.
  for (std::size_t at = 0; at + 128 <= directory->size(); at += 128) {
    const std::string_view raw = std::string_view(*directory).substr(at, 128);
    ByteReader entry(raw);
    entry.skip(0x40);
    const std::uint16_t name_length = entry.u16();
    const std::uint8_t type = entry.u8();
    entry.skip(0x74 - 0x43);
    const std::uint32_t start = entry.u32();
    std::uint64_t size = entry.u64();
    if (file.sector_shift_ == 9) size &= 0xFFFFFFFF;  // version 3 leaves the high half undefined
    file.entries_.push_back(Entry{entry_name(raw.substr(0, 64), name_length), type, start, size});
  }
  if (file.entries_.empty() || file.entries_[0].type != 5) {
    return make_error("damaged compound file: no root entry");
  }

  // Small streams live inside the mini stream, which is itself an ordinary chain located by the
  // root entry. Without a mini FAT both tables stay empty, and reading a small stream that isn't
  // empty fails.
  if (first_mini_fat != END_OF_CHAIN && first_mini_fat != FREE_SECTOR) {
    auto mini_fat = file.read_chain(first_mini_fat, UINT64_MAX);
    if (!mini_fat.ok()) return make_error(mini_fat.error());
    ByteReader reader(*mini_fat);
    while (reader.remaining() >= 4) file.mini_fat_.push_back(reader.u32());
    const Entry& root = file.entries_[0];
    auto mini_stream = file.read_chain(root.start, root.size);
    if (!mini_stream.ok()) return make_error(mini_stream.error());
    file.mini_stream_ = std::move(mini_stream).value();
  }
  return file;
}

// Appends whole sectors until the chain ends or `size` bytes are there, then trims the excess:
// 1000 bytes from 512-byte sectors collect 1024 and are cut back. A size of UINT64_MAX means
// unknown, so nothing is trimmed or checked for length.
core::Result<std::string> CompoundFile::read_chain(std::uint32_t start, std::uint64_t size) const {
  const std::uint64_t sector_size = std::uint64_t{1} << sector_shift_;
  std::string out;
  std::vector<bool> visited(sector_count_);
  for (std::uint32_t sector = start; sector != END_OF_CHAIN && out.size() < size;) {
    if (sector >= sector_count_ || sector >= fat_.size()) {
      return make_error("damaged compound file: sector out of range");
    }
    if (visited[sector]) return make_error("damaged compound file: a sector chain loops");
    visited[sector] = true;
    out.append(bytes_.substr((sector + 1) * sector_size, sector_size));
    sector = fat_[sector];
  }
  if (size != UINT64_MAX) {
    // This has to come before the resize, which would fill a short stream up with zero bytes.
    if (out.size() < size) return make_error("damaged compound file: a stream is truncated");
    out.resize(size);
  }
  return out;
}

// Works like read_chain, but on the mini stream, which has no header to step over: mini sector 3
// starts at byte 192. A partial mini sector at the end isn't counted, so a chain that reaches it
// is out of range.
core::Result<std::string> CompoundFile::read_mini_chain(std::uint32_t start, std::uint64_t size) const {
  std::string out;
  const std::uint64_t mini_sectors = mini_stream_.size() / MINI_SECTOR_SIZE;
  std::vector<bool> visited(mini_sectors);
  for (std::uint32_t sector = start; sector != END_OF_CHAIN && out.size() < size;) {
    if (sector >= mini_sectors || sector >= mini_fat_.size()) {
      return make_error("damaged compound file: sector out of range");
    }
    if (visited[sector]) return make_error("damaged compound file: a sector chain loops");
    visited[sector] = true;
    out.append(std::string_view(mini_stream_).substr(std::uint64_t{sector} * MINI_SECTOR_SIZE, MINI_SECTOR_SIZE));
    sector = mini_fat_[sector];
  }
  if (out.size() < size) return make_error("damaged compound file: a stream is truncated");
  out.resize(size);
  return out;
}

core::Result<std::string> CompoundFile::read_entry(const Entry& entry) const {
  // With a cutoff of 4096, a stream of 4095 bytes is read from the mini stream and one of 4096
  // from ordinary sectors.
  if (entry.size < mini_cutoff_) return read_mini_chain(entry.start, entry.size);
  return read_chain(entry.start, entry.size);
}

// If several storages hold a stream of this name, the first in directory order is returned.
core::Result<std::string> CompoundFile::read_stream(std::string_view name) const {
  for (const Entry& entry : entries_) {
    if (entry.type == 2 && equals_ignoring_ascii_case(entry.name, name)) return read_entry(entry);
  }
  return make_error("no " + std::string(name) + " stream");
}

std::size_t CompoundFile::stream_count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) { return entry.type == 2; }));
}

const CompoundFile::Entry* CompoundFile::stream_at(std::size_t index) const {
  for (const Entry& entry : entries_) {
    // The index drops only on stream entries, because the type is tested first; storages and the
    // root don't use up a place.
    if (entry.type == 2 && index-- == 0) return &entry;
  }
  return nullptr;
}

// The view points into the stored entry, so it lasts no longer than this object's entries; an
// index past the last stream gives an empty view.
std::string_view CompoundFile::stream_name_at(std::size_t index) const {
  const Entry* entry = stream_at(index);
  return entry != nullptr ? std::string_view(entry->name) : std::string_view();
}

core::Result<std::string> CompoundFile::read_stream_at(std::size_t index) const {
  const Entry* entry = stream_at(index);
  if (entry == nullptr) return make_error("no such stream");
  return read_entry(*entry);
}

}  // namespace quillet
