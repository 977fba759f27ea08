#include "app/document_clean/embedded_objects.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "app/document_clean/embedded_packages.hpp"
#include "app/package/xml_reader.hpp"
#include "app/package/zip_archive.hpp"
#include "app/spreadsheet/compound_file.hpp"
#include "app/spreadsheet/sheet_text.hpp"
#include "app/spreadsheet/xls_reader.hpp"

namespace quillet {
namespace {

constexpr std::string_view COMPOUND_FILE_MAGIC = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
// Shorter runs are noise; no value of an unmistakable kind is shorter.
constexpr std::size_t MIN_RUN = 6;

bool printable(unsigned char c) { return (c >= 0x20 && c < 0x7F) || c == '\t'; }

}  // namespace

std::string printable_runs(std::string_view bytes) {
  std::string out;
  const auto take = [&out](std::string& run) {
    if (run.size() >= MIN_RUN) {
      out += run;
      out += '\n';
    }
    run.clear();
  };
  std::string run;
  for (const char c : bytes) {
    if (printable(static_cast<unsigned char>(c))) {
      run += c;
    } else {
      take(run);
    }
  }
  take(run);
  for (std::size_t parity = 0; parity < 2; ++parity) {
    for (std::size_t at = parity; at + 1 < bytes.size(); at += 2) {
      const auto low = static_cast<unsigned char>(bytes[at]);
      if (bytes[at + 1] == '\0' && printable(low)) {
        run += static_cast<char>(low);
      } else {
        take(run);
      }
    }
    take(run);
  }
  return out;
}

namespace {

// The streams of a compound file but those named `read_already`, or nothing
// when it is not one or cannot be read within the budget (a damaged or
// hostile directory can name one chain many times).
std::optional<std::vector<std::string>> compound_file_streams(std::string_view bytes,
                                                              std::span<const std::string_view> read_already) {
  if (!bytes.starts_with(COMPOUND_FILE_MAGIC)) return std::nullopt;
  auto file = CompoundFile::open(bytes);
  if (!file.ok()) return std::nullopt;
  std::vector<std::string> streams;
  std::uint64_t total = 0;
  for (std::size_t index = 0; index < file->stream_count(); ++index) {
    const std::string_view name = file->stream_name_at(index);
    if (std::find(read_already.begin(), read_already.end(), name) != read_already.end()) continue;
    auto stream = file->read_stream_at(index);
    if (!stream.ok()) return std::nullopt;
    total += stream->size();
    if (total > MAX_EMBEDDED_PACKAGE_BYTES) return std::nullopt;
    streams.push_back(std::move(stream).value());
  }
  return streams;
}

// The character data of an XML part, a paragraph a line.
class XmlText final : public XmlHandler {
 public:
  void end_element(std::string_view name, std::string_view) override {
    if (xml_local_name(name) == "p") read += '\n';
  }
  void text(std::string_view data, std::string_view) override { read += data; }
  std::string read;
};

// A package of a kind no cleaner rewrites (a presentation, a drawing, an
// OpenDocument file): the text of its XML parts, the printable runs of the
// rest. Nothing when it is no readable package.
std::optional<std::vector<core::Finding>> find_in_package(std::string_view bytes, const ScanText& scan) {
  if (!bytes.starts_with("PK\x03\x04")) return std::nullopt;
  auto archive = ZipArchive::open_bytes(std::string(bytes), MAX_EMBEDDED_PACKAGE_BYTES);
  if (!archive.ok()) return std::nullopt;
  std::vector<core::Finding> found;
  for (std::size_t index = 0; index < archive->entry_count(); ++index) {
    auto entry = archive->entry(index);
    auto content = archive->read(index);
    if (!entry.ok() || !content.ok()) return std::nullopt;
    XmlText reader;
    if (entry->name.ends_with(".xml") && read_xml(*content, reader, XmlOptions{.refuse_doctype = true}).ok()) {
      std::vector<core::Finding> in_text = scan(reader.read);
      found.insert(found.end(), in_text.begin(), in_text.end());
    } else {
      append_unmistakable(found, scan(printable_runs(*content)));
    }
  }
  return found;
}

}  // namespace

bool is_embedded_object(std::string_view name) {
  const bool embedded = name.starts_with("word/embeddings/") || name.starts_with("xl/embeddings/") ||
                        name.starts_with("ppt/embeddings/");
  // Printer settings (a printer driver's own record) and the signatures of
  // macros (certificates that name their owner): only runs of characters
  // can be read in them.
  const std::string_view file = name.substr(name.rfind('/') + 1);
  const bool binary_record = name.find("/printerSettings/") != std::string_view::npos ||
                             (file.starts_with("vbaProjectSignature") && file.ends_with(".bin"));
  return (embedded || binary_record) && !name.ends_with("/") && embedded_package(name) == EmbeddedPackage::None;
}

bool unmistakable(core::FindingType type) {
  using core::FindingType;
  return type == FindingType::EMAIL || type == FindingType::API_KEY || type == FindingType::CREDENTIAL ||
         type == FindingType::JWT || type == FindingType::PRIVATE_KEY || type == FindingType::IBAN;
}

void append_unmistakable(std::vector<core::Finding>& out, std::vector<core::Finding> found) {
  for (core::Finding& finding : found) {
    if (unmistakable(finding.type) || finding.type == core::FindingType::CUSTOM) out.push_back(std::move(finding));
  }
}

std::vector<core::Finding> find_in_embedded_object(std::string_view bytes, const ScanText& scan) {
  std::vector<core::Finding> found;
  // An Excel 5-2003 workbook is read as a workbook: its numbers and split
  // strings too.
  std::vector<std::string_view> read_already;
  if (bytes.starts_with(COMPOUND_FILE_MAGIC)) {
    if (auto workbook = open_xls(std::string(bytes)); workbook.ok()) {
      if (auto text = workbook_text(**workbook); text.ok()) {
        found = scan(*text);
        read_already = {"Workbook", "Book"};
      }
    }
  }
  if (auto in_package = find_in_package(bytes, scan)) return std::move(*in_package);
  if (auto streams = compound_file_streams(bytes, read_already)) {
    for (const std::string& stream : *streams) append_unmistakable(found, scan(printable_runs(stream)));
  } else {
    append_unmistakable(found, scan(printable_runs(bytes)));
  }
  return found;
}

std::string emptied_object(std::string_view bytes) {
  if (!bytes.starts_with(COMPOUND_FILE_MAGIC)) return {};
  // Version 3, 512-byte sectors: the header, one FAT sector, one directory
  // sector holding the root storage alone.
  constexpr std::size_t SECTOR = 512;
  std::string file(3 * SECTOR, '\0');
  const auto put16 = [&file](std::size_t at, std::uint16_t value) {
    file[at] = static_cast<char>(value & 0xFF);
    file[at + 1] = static_cast<char>(value >> 8);
  };
  const auto put32 = [&file](std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) file[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  constexpr std::uint32_t FREE = 0xFFFFFFFF, END_OF_CHAIN = 0xFFFFFFFE, FAT_SECTOR = 0xFFFFFFFD;
  file.replace(0, COMPOUND_FILE_MAGIC.size(), COMPOUND_FILE_MAGIC);
  put16(0x18, 0x003E);  // minor version
  put16(0x1A, 0x0003);  // major version
  put16(0x1C, 0xFFFE);  // little-endian
  put16(0x1E, 9);       // 512-byte sectors
  put16(0x20, 6);       // 64-byte mini sectors
  put32(0x2C, 1);       // one FAT sector
  put32(0x30, 1);       // the directory in sector 1
  put32(0x38, 4096);    // mini stream cutoff
  put32(0x3C, END_OF_CHAIN);  // no mini FAT
  put32(0x44, END_OF_CHAIN);  // no DIFAT sectors
  put32(0x4C, 0);             // the FAT in sector 0
  for (std::size_t i = 1; i < 109; ++i) put32(0x4C + 4 * i, FREE);
  const std::size_t fat = SECTOR;
  for (std::size_t i = 0; i < SECTOR / 4; ++i) put32(fat + 4 * i, FREE);
  put32(fat, FAT_SECTOR);
  put32(fat + 4, END_OF_CHAIN);
  const std::size_t directory = 2 * SECTOR;
  for (std::size_t entry = 0; entry < 4; ++entry) {
    for (const std::size_t link : {std::size_t{0x44}, std::size_t{0x48}, std::size_t{0x4C}}) put32(directory + 128 * entry + link, FREE);
  }
  constexpr std::string_view ROOT = "Root Entry";
  for (std::size_t i = 0; i < ROOT.size(); ++i) file[directory + 2 * i] = ROOT[i];
  put16(directory + 0x40, static_cast<std::uint16_t>(2 * (ROOT.size() + 1)));
  file[directory + 0x42] = 5;  // the root storage
  file[directory + 0x43] = 1;  // black
  put32(directory + 0x74, END_OF_CHAIN);
  return file;
}

EntryRewrite embedded_object_rewrite(std::string_view name, TextCleaner& cleaner) {
  if (!is_embedded_object(name)) return {};
  return [&cleaner](std::string_view content) -> core::Result<std::string> {
    const std::vector<core::Finding> found =
        find_in_embedded_object(content, [&cleaner](std::string_view text) { return cleaner.scan(text); });
    if (found.empty()) return std::string(content);
    for (const core::Finding& finding : found) cleaner.remove(finding, EMBEDDED_OBJECT_PLACE);
    return emptied_object(content);
  };
}

}  // namespace quillet
