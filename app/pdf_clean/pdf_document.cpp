#include "app/pdf_clean/pdf_document.hpp"

#include "app/pdf_clean/qpdf.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>

namespace quillet::pdf {
namespace {

std::string os_error(int error) {
  return std::string(std::strerror(error)) + " (os error " + std::to_string(error) + ")";
}

}  // namespace

core::Result<LoadedPdf> load_pdf(const std::string& path) {
  LoadedPdf loaded;
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return core::make_error(os_error(errno));
  const std::streamoff size = file.tellg();
  if (size < 0) return core::make_error(os_error(errno));
  loaded.bytes = std::make_unique<std::string>(static_cast<std::size_t>(size), '\0');
  file.seekg(0);
  if (!file.read(loaded.bytes->data(), size)) return core::make_error(os_error(errno));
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
    const auto data = streams[i].getStreamData(qpdf_dl_generalized);
    joined.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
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
