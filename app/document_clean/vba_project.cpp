/*
 * Pulls the text out of a VBA project, which is a compound file whose streams hold compressed
 * containers. The "dir" stream is unpacked first, and its records then name each module's stream
 * and the offset where its compressed source begins. The result holds the unpacked dir text first
 * and the module sources after it, in the order listed. Damage found on the way fails the whole
 * read instead of giving a partial list.
 */
#include "app/document_clean/vba_project.hpp"

#include <cstdint>
#include <set>

#include "app/spreadsheet/compound_file.hpp"
#include "app/text/byte_reader.hpp"

namespace quillet {
namespace {

constexpr std::size_t CHUNK = 4096;

// How many of a copy token's 16 bits give the offset, for a token met
// `written` bytes into its chunk.
unsigned offset_bits(std::size_t written) {
  // Never fewer than 4 bits: up to 16 bytes written gives 4, 17 gives 5, and a full chunk of 4,096
  // would give 12.
  unsigned bits = 4;
  while ((std::size_t{1} << bits) < written) ++bits;
  return bits;
}

}  // namespace

bool is_vba_project(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  // Only the last path segment counts, so the folder doesn't matter; the comparison is
  // case-sensitive.
  const std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
  return file == "vbaProject.bin";
}

core::Result<std::string> decompress_vba(std::string_view container, std::size_t max_bytes) {
  if (container.empty() || container[0] != '\x01') return core::make_error("not a compressed VBA container");
  std::string out;
  std::size_t at = 1;
  while (at + 2 <= container.size()) {
    // A chunk unpacks to 4,096 bytes at most: checked between chunks, the
    // output never passes the budget by more.
    if (out.size() > max_bytes) return core::make_error(std::string(VBA_TOO_LARGE));
    // Little-endian. The casts keep a byte of 0x80 or more from being sign-extended over the other
    // bits.
    const auto header = static_cast<std::uint16_t>(static_cast<unsigned char>(container[at]) |
                                                   (static_cast<unsigned char>(container[at + 1]) << 8));
    if (((header >> 12) & 0x7) != 0x3) return core::make_error("damaged VBA container: bad chunk signature");
    // The low 12 bits hold the chunk's size, header included, less 3. A header of 0xB00A has
    // signature 3 and the compressed bit set, and spans 10 + 3 = 13 bytes: 2 of header and 11 of
    // data. A size that runs past the container is cut to its end.
    const std::size_t end = std::min(container.size(), at + (header & 0x0FFF) + 3);
    const bool compressed = (header & 0x8000) != 0;
    at += 2;
    const std::size_t chunk_start = out.size();
    if (!compressed) {
      out.append(container.substr(at, std::min(CHUNK, end - at)));
      at = end;
      continue;
    }
    while (at < end) {
      const auto flags = static_cast<unsigned char>(container[at++]);
      // Flag bits are used from the lowest up: 0 means one literal byte, 1 a two-byte copy token.
      // The last group of a chunk may have fewer than 8 tokens.
      for (unsigned token = 0; token < 8 && at < end; ++token) {
        if ((flags & (1u << token)) == 0) {
          out += container[at++];
          continue;
        }
        if (at + 2 > end) return core::make_error("damaged VBA container: a copy token is cut short");
        const auto copy = static_cast<std::uint16_t>(static_cast<unsigned char>(container[at]) |
                                                     (static_cast<unsigned char>(container[at + 1]) << 8));
        at += 2;
        // Counted from the start of this chunk, not of the output, since the split of a token's
        // bits depends on it.
        const std::size_t written = out.size() - chunk_start;
        const unsigned bits = offset_bits(written);
        // With 20 bytes written, 5 bits are offset and 11 are length: 0x1802 gives length 2 + 3 =
        // 5 and offset 3, so the copy starts 4 bytes back.
        const std::size_t length = (std::size_t{copy} & (0xFFFFu >> bits)) + 3;
        const std::size_t offset = std::size_t{copy} >> (16 - bits);
        const std::size_t back = offset + 1;
        // Also keeps the index in the loop below inside the output, and refuses a copy token
        // before any byte of the chunk is written.
        if (back > written || written + length > CHUNK) {
          return core::make_error("damaged VBA container: a copy reaches outside its chunk");
        }
        // The copy may overlap what it writes: byte by byte.
        for (std::size_t i = 0; i < length; ++i) out += out[out.size() - back];
      }
    }
  }
  if (out.size() > max_bytes) return core::make_error(std::string(VBA_TOO_LARGE));
  return out;
}

core::Result<std::vector<std::string>> vba_module_sources(std::string_view project) {
  auto texts = vba_project_texts(project);
  if (!texts.ok()) return texts;
  // The first entry is the dir text, which is there whenever the call succeeded; the rest are
  // modules.
  texts->erase(texts->begin());
  return texts;
}

core::Result<std::vector<std::string>> vba_project_texts(std::string_view project) {
  auto file = CompoundFile::open(project);
  if (!file.ok()) return core::make_error(file.error());
  auto dir_stream = file->read_stream("dir");
  if (!dir_stream.ok()) return core::make_error(dir_stream.error());
  auto dir = decompress_vba(*dir_stream);
  if (!dir.ok()) return core::make_error(dir.error());
  // One budget for every container of the project.
  std::size_t left = MAX_VBA_BYTES - dir->size();

  constexpr std::uint16_t PROJECT_VERSION = 0x0009, MODULE_STREAM_NAME = 0x001A, MODULE_OFFSET = 0x0031,
                          MODULE_END = 0x002B, DIR_END = 0x0010;
  std::vector<std::string> texts{*dir};
  std::set<std::string> streams_read;
  bool ended = false;
  std::string stream_name;
  std::uint32_t offset = 0;
  ByteReader reader(*dir);
  // Each record is a 16-bit id, a 32-bit size and its data. Records with ids not handled here are
  // still read through, to reach the next one.
  while (reader.ok() && !reader.at_end()) {
    const std::uint16_t id = reader.u16();
    const std::uint32_t size = reader.u32();
    if (id == DIR_END) {
      ended = true;
      break;
    }
    // The version record's size field says 4, and 6 bytes follow it.
    const std::string_view data = reader.bytes(id == PROJECT_VERSION ? 6 : size);
    if (!reader.ok()) return core::make_error("damaged VBA project: its module list is cut short");
    if (id == MODULE_STREAM_NAME) stream_name = std::string(data);
    if (id == MODULE_OFFSET && data.size() == 4) offset = ByteReader(data).u32();
    // The name and offset come from earlier records; the module is read only once its end record
    // is met.
    if (id != MODULE_END) continue;
    if (!streams_read.insert(stream_name).second) return core::make_error("damaged VBA project: a module is listed twice");
    auto stream = file->read_stream(stream_name);
    if (!stream.ok()) return core::make_error(stream.error());
    // An offset equal to the stream's size passes here, but leaves an empty container, which
    // decompress_vba refuses.
    if (offset > stream->size()) return core::make_error("damaged VBA project: a module's source is outside its stream");
    auto source = decompress_vba(std::string_view(*stream).substr(offset), left);
    if (!source.ok()) return core::make_error(source.error());
    // Each module gets only what the ones before it left over, so many modules together can't
    // exceed the budget.
    left -= source->size();
    texts.push_back(std::move(source).value());
  }
  // A list cut before its end record may have lost modules.
  if (!ended) return core::make_error("damaged VBA project: its module list has no end");
  return texts;
}

}  // namespace quillet
