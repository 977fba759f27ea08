#include "app/pdf_clean/pdf_document.hpp"

#include "app/pdf_clean/qpdf.hpp"

#include "app/io/file_io.hpp"
#include "app/pdf_clean/decode_budget.hpp"

#include <set>

namespace quillet::pdf {

core::Result<LoadedPdf> load_pdf(const std::string& path) {
  LoadedPdf loaded;
  // Only a regular file is read: a FIFO or a device would never end.
  auto bytes = read_file_bytes(path);
  if (!bytes.ok()) return core::make_error(bytes.error());
  loaded.bytes = std::make_unique<std::string>(std::move(bytes).value());
  loaded.doc = std::make_unique<QPDF>();
  loaded.doc->setSuppressWarnings(true);
  loaded.doc->processMemoryFile(path.c_str(), loaded.bytes->data(), loaded.bytes->size());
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
