#include "app/pdf_clean/pdf_document.hpp"

#include "app/pdf_clean/qpdf.hpp"

#include "app/io/file_io.hpp"
#include "app/pdf_clean/decode_budget.hpp"

#include <set>

namespace quillet::pdf {
namespace {

// qpdf inflates an object stream whole, outside any budget, the first time
// one of the objects packed in it is read: each is first decoded here under
// the budget, so that a bomb among them is refused before qpdf meets it. A
// stream that can't be decoded is left to qpdf's own recovery.
void decode_object_streams_within_budget(QPDF& doc) {
  std::set<int> numbers;
  for (const auto& [id, entry] : doc.getXRefTable()) {
    if (entry.getType() == 2) numbers.insert(entry.getObjStreamNumber());
  }
  for (int number : numbers) {
    QPDFObjectHandle stream = doc.getObjectByID(number, 0);
    if (!stream.isStream()) continue;
    try {
      (void)decoded_stream_data(stream);
    } catch (const DecodeLimitExceeded&) {
      throw;
    } catch (const std::runtime_error&) {
    }
  }
}

}  // namespace

core::Result<LoadedPdf> load_pdf(const std::string& path) {
  LoadedPdf loaded;
  // Only a regular file is read: a FIFO or a device would never end.
  auto bytes = read_file_bytes(path);
  if (!bytes.ok()) return core::make_error(bytes.error());
  loaded.bytes = std::make_unique<std::string>(std::move(bytes).value());
  loaded.doc = std::make_unique<QPDF>();
  loaded.doc->setSuppressWarnings(true);
  check_xref_streams(*loaded.bytes);
  loaded.doc->processMemoryFile(path.c_str(), loaded.bytes->data(), loaded.bytes->size());
  decode_object_streams_within_budget(*loaded.doc);
  return loaded;
}

bool is_encrypted(QPDF& doc) {
  QPDFObjectHandle trailer = doc.getTrailer();
  if (!trailer.isDictionary() || !trailer.hasKey("/Encrypt")) return false;
  QPDFObjectHandle encrypt = trailer.getKey("/Encrypt");
  return encrypt.isIndirect() && encrypt.isDictionary();
}

std::string page_content(QPDFObjectHandle page) {
  QPDFObjectHandle contents = page.getKey("/Contents");
  std::vector<QPDFObjectHandle> streams;
  if (contents.isStream()) {
    streams.push_back(contents);
  } else if (contents.isArray()) {
    for (auto& item : contents.getArrayAsVector()) {
      if (item.isStream()) streams.push_back(item);
    }
  }
  std::string joined;
  for (std::size_t i = 0; i < streams.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += decoded_stream_data(streams[i]);
  }
  return joined;
}

QPDFObjectHandle page_resources(QPDFObjectHandle page) {
  std::set<QPDFObjGen> seen;  // a Parent loop must not hang the search
  for (QPDFObjectHandle node = page; node.isDictionary();) {
    if (node.isIndirect() && !seen.insert(node.getObjGen()).second) break;
    QPDFObjectHandle resources = node.getKey("/Resources");
    if (resources.isDictionary()) return resources;
    node = node.getKey("/Parent");
  }
  return QPDFObjectHandle::newDictionary();
}

void replace_page_content(QPDF& doc, QPDFObjectHandle page, const std::string& content) {
  page.replaceKey("/Contents", doc.newStream(content));
}

std::string serialize(QPDF& doc) {
  QPDFWriter writer(doc);
  writer.setOutputMemory();
  writer.setDeterministicID(true);
  writer.write();
  const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

}  // namespace quillet::pdf
