/*
 * Reads and rewrites the queries packed inside a workbook's custom XML item. find_stream peels the
 * outer layers, from the root element's text through base64 to the length-prefixed fields, and
 * open_formulas opens the first field as a ZIP. data_mashup_texts returns the texts found there;
 * clean_data_mashup cleans the formulas and packs the layers again in reverse order. Both keep
 * three outcomes apart: not a query stream, a stream that can't be followed, and success.
 */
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
    // Only the root decides. With namespaces on, the name arrives as the namespace, a space and
    // the local name.
    if (depth_ == 1) is_mashup_ = name == "http://schemas.microsoft.com/DataMashup DataMashup";
  }
  void end_element(std::string_view, std::string_view) override { --depth_; }
  // The parser may deliver the text in pieces. Their decoded text is joined in base64_, while
  // first_ and last_ keep the raw pieces at both ends to mark the range to replace. For pieces
  // "AAAA" and "BBBB", base64_ is "AAAABBBB", first_ views the first and last_ the second.
  void text(std::string_view text, std::string_view raw) override {
    if (depth_ != 1 || !is_mashup_) return;
    if (first_.empty()) first_ = raw;
    last_ = raw;
    base64_ += text;
  }

  bool is_mashup() const { return is_mashup_; }
  // An empty <DataMashup/> is a mashup but not found, which find_stream reports as an error.
  bool found() const { return is_mashup_ && !first_.empty(); }
  std::string_view first_;  // the first and last raw text events of the stream
  std::string_view last_;
  std::string base64_;

 private:
  int depth_ = 0;
  bool is_mashup_ = false;
};

// The order of the fields is the order in the stream, and the two constants below index it.
struct MashupStream {
  std::uint32_t version = 0;
  std::string fields[4];  // package parts, permissions, metadata, permission bindings
};
constexpr std::size_t PACKAGE_PARTS = 0;
constexpr std::size_t METADATA = 2;

// The stream, whose fields must fill it exactly: a length that lies
// (reaching past the end, or leaving bytes no field holds) or another
// version is a stream this reader can't follow.
core::Result<MashupStream> parse_stream(std::string_view bytes) {
  ByteReader reader(bytes);
  MashupStream stream;
  stream.version = reader.u32();
  if (!reader.ok() || stream.version != 0) return core::make_error("its queries are of a version quillet can't read");
  // Reads a length, then that many bytes. The check after the loop covers all four fields, so the
  // shortest stream that passes is 20 bytes: the version and four zero lengths.
  for (std::string& field : stream.fields) field = std::string(reader.bytes(reader.u32()));
  if (!reader.ok() || !reader.at_end()) return core::make_error("its queries' lengths don't add up");
  return stream;
}

// Lowest byte first: 300 (0x12C) becomes 2C 01 00 00. The value must fit in 32 bits.
void append_u32(std::string& out, std::size_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The mirror of parse_stream. Lengths are taken from the fields as they are now, so a package that
// changed size gets its new length.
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
  // Unlike parse_stream, this accepts bytes after the XML; metadata too short for its stated
  // length gives nothing.
  ByteReader reader(metadata);
  reader.u32();
  const std::string_view xml = reader.bytes(reader.u32());
  if (!reader.ok()) return std::nullopt;
  return xml;
}

// The finder's views point into the item's XML, not into this struct, so moving it keeps them
// valid, but the item must outlive it.
struct FoundStream {
  StreamFinder finder;
  MashupStream stream;
};

// Nothing when the item is no query stream; an error when it is one this
// reader can't follow.
core::Result<std::optional<FoundStream>> find_stream(std::string_view item_xml) {
  auto found = std::make_optional<FoundStream>();
  // XML that doesn't parse, or that has a doctype, also counts as no query stream, not as an
  // error.
  if (!read_xml(item_xml, found->finder, XmlOptions{.namespaces = true, .refuse_doctype = true}).ok() ||
      !found->finder.is_mashup()) {
    return std::optional<FoundStream>();
  }
  if (!found->finder.found()) return core::make_error("its queries are empty");
  const auto bytes = decode_base64(found->finder.base64_);
  if (!bytes) return core::make_error("its queries are not base64");
  auto stream = parse_stream(*bytes);
  if (!stream.ok()) return core::make_error(stream.error());
  found->stream = std::move(stream).value();
  return found;
}

core::Result<ZipArchive> open_formulas(const MashupStream& stream) {
  auto archive = ZipArchive::open_bytes(stream.fields[PACKAGE_PARTS], MAX_EMBEDDED_PACKAGE_BYTES);
  if (!archive.ok()) return core::make_error("its queries' package: " + archive.error());
  return archive;
}

// Formulas/Section1.m matches; the package's own parts, such as [Content_Types].xml, don't.
bool is_formula(std::string_view name) { return name.ends_with(".m"); }

}  // namespace

core::Result<std::optional<std::vector<std::string>>> data_mashup_texts(std::string_view item_xml) {
  using Texts = std::optional<std::vector<std::string>>;
  auto found = find_stream(item_xml);
  if (!found.ok()) return core::make_error(found.error());
  if (!found->has_value()) return Texts();
  auto archive = open_formulas((*found)->stream);
  if (!archive.ok()) return core::make_error(archive.error());
  std::vector<std::string> texts;
  // Takes the package's other entries as well as the formulas.
  for (std::size_t index = 0; index < archive->entry_count(); ++index) {
    auto content = archive->read(index);
    if (!content.ok()) return core::make_error("its queries' package: " + content.error());
    texts.push_back(std::move(content).value());
  }
  if (const auto xml = metadata_xml((*found)->stream.fields[METADATA])) texts.emplace_back(*xml);
  return Texts(std::move(texts));
}

std::optional<core::Result<std::string>> clean_data_mashup(std::string_view item_xml, TextCleaner& cleaner) {
  auto located = find_stream(item_xml);
  if (!located.ok()) return core::Result<std::string>(core::make_error(located.error()));
  if (!located->has_value()) return std::nullopt;
  // Points into `located`, which must stay in place until the splice is finished.
  FoundStream* found = &**located;
  auto archive = open_formulas(found->stream);
  if (!archive.ok()) return core::Result<std::string>(core::make_error(archive.error()));
  // The cleaner is shared with the rest of the workbook, so its count may already be above zero
  // and the difference is what tells. With 7 before and 7 after, the item is returned as it came;
  // with 9 after, it is rebuilt.
  const std::uint64_t before = cleaner.findings_count();
  const EntryRewriteFor rewrite_for = [&cleaner](std::string_view name) -> EntryRewrite {
    // No rewriter means the entry is kept as it is.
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
  // The version and the other three fields go back as they were read.
  found->stream.fields[PACKAGE_PARTS] = package.take();
  XmlSplice splice(item_xml);
  // Replaces from the start of the first text piece to the end of the last, so the root's tags and
  // attributes stay. Base64 uses no character that XML would need escaped.
  splice.replace(splice.begin_of(found->finder.first_), splice.end_of(found->finder.last_),
                 encode_base64(serialize(found->stream)));
  return core::Result<std::string>(std::move(splice).finish());
}

}  // namespace quillet
