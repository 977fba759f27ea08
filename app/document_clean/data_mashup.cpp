#include "app/document_clean/data_mashup.hpp"

#include <cstdint>

#include "app/document_clean/embedded_packages.hpp"
#include "app/package/package_rewrite.hpp"
#include "app/package/xml_reader.hpp"
#include "app/package/xml_splice.hpp"
#include "app/package/zip_archive.hpp"
#include "app/text/base64.hpp"
#include "app/text/byte_reader.hpp"

namespace quillet {
namespace {

// Where the base64 stream is in the item: the character data of its root
// element, <DataMashup> in Microsoft's namespace.
class StreamFinder final : public XmlHandler {
 public:
  void start_element(std::string_view name, const XmlAttributes&, std::string_view) override {
    ++depth_;
    if (depth_ == 1) is_mashup_ = name == "http://schemas.microsoft.com/DataMashup DataMashup";
  }
  void end_element(std::string_view, std::string_view) override { --depth_; }
  void text(std::string_view text, std::string_view raw) override {
    if (depth_ != 1 || !is_mashup_) return;
    if (first_.empty()) first_ = raw;
    last_ = raw;
    base64_ += text;
  }

  bool found() const { return is_mashup_ && !first_.empty(); }
  std::string_view first_;  // the first and last raw text events of the stream
  std::string_view last_;
  std::string base64_;

 private:
  int depth_ = 0;
  bool is_mashup_ = false;
};

struct MashupStream {
  std::uint32_t version = 0;
  std::string fields[4];  // package parts, permissions, metadata, permission bindings
};
constexpr std::size_t PACKAGE_PARTS = 0;
constexpr std::size_t METADATA = 2;

std::optional<MashupStream> parse_stream(std::string_view bytes) {
  ByteReader reader(bytes);
  MashupStream stream;
  stream.version = reader.u32();
  for (std::string& field : stream.fields) field = std::string(reader.bytes(reader.u32()));
  if (!reader.ok() || stream.version != 0) return std::nullopt;
  return stream;
}

void append_u32(std::string& out, std::size_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

std::string serialize(const MashupStream& stream) {
  std::string out;
  append_u32(out, stream.version);
  for (const std::string& field : stream.fields) {
    append_u32(out, field.size());
    out += field;
  }
  return out;
}

// The metadata's XML: a version, then the XML after its length.
std::optional<std::string_view> metadata_xml(std::string_view metadata) {
  ByteReader reader(metadata);
  reader.u32();
  const std::string_view xml = reader.bytes(reader.u32());
  if (!reader.ok()) return std::nullopt;
  return xml;
}

struct FoundStream {
  StreamFinder finder;
  MashupStream stream;
};

std::optional<FoundStream> find_stream(std::string_view item_xml) {
  FoundStream found;
  if (!read_xml(item_xml, found.finder, XmlOptions{.namespaces = true, .refuse_doctype = true}).ok() ||
      !found.finder.found()) {
    return std::nullopt;
  }
  const auto bytes = decode_base64(found.finder.base64_);
  if (!bytes) return std::nullopt;
  auto stream = parse_stream(*bytes);
  if (!stream) return std::nullopt;
  found.stream = std::move(*stream);
  return found;
}

bool is_formula(std::string_view name) { return name.ends_with(".m"); }

}  // namespace

std::optional<std::vector<std::string>> data_mashup_texts(std::string_view item_xml) {
  const auto found = find_stream(item_xml);
  if (!found) return std::nullopt;
  auto archive = ZipArchive::open_bytes(found->stream.fields[PACKAGE_PARTS], MAX_EMBEDDED_PACKAGE_BYTES);
  if (!archive.ok()) return std::nullopt;
  std::vector<std::string> texts;
  for (std::size_t index = 0; index < archive->entry_count(); ++index) {
    auto content = archive->read(index);
    if (!content.ok()) return std::nullopt;
    texts.push_back(std::move(content).value());
  }
  if (const auto xml = metadata_xml(found->stream.fields[METADATA])) texts.emplace_back(*xml);
  return texts;
}

std::optional<core::Result<std::string>> clean_data_mashup(std::string_view item_xml, TextCleaner& cleaner) {
  auto found = find_stream(item_xml);
  if (!found) return std::nullopt;
  auto archive = ZipArchive::open_bytes(found->stream.fields[PACKAGE_PARTS], MAX_EMBEDDED_PACKAGE_BYTES);
  if (!archive.ok()) return std::nullopt;
  const std::uint64_t before = cleaner.findings_count();
  const EntryRewriteFor rewrite_for = [&cleaner](std::string_view name) -> EntryRewrite {
    if (!is_formula(name)) return nullptr;
    return [&cleaner](std::string_view formula) -> core::Result<std::string> {
      return cleaner.clean(formula, QUERY_PLACE);
    };
  };
  StringSink package;
  // The item's own rewrite reports the progress.
  auto written = rewrite_package(*archive, rewrite_for, PackageMessages{.read_entry = "its queries: ",
                                                                        .rewrite = "its queries: ",
                                                                        .write = "its queries: "},
                                 package, false);
  if (!written.ok()) return core::Result<std::string>(core::make_error(written.error()));
  // Nothing found: the item stays byte for byte.
  if (cleaner.findings_count() == before) return core::Result<std::string>(std::string(item_xml));
  found->stream.fields[PACKAGE_PARTS] = package.take();
  XmlSplice splice(item_xml);
  splice.replace(splice.begin_of(found->finder.first_), splice.end_of(found->finder.last_),
                 encode_base64(serialize(found->stream)));
  return core::Result<std::string>(std::move(splice).finish());
}

}  // namespace quillet
