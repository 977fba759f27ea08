#include "app/extract/poppler_page_text.hpp"

#include <Error.h>
#include <ErrorCodes.h>
#include <PDFDoc.h>
#include <TextOutputDev.h>

#include <exception>
#include <memory>
#include <new>

#include "app/extract/repeat_decode_stream.hpp"
#include "app/text/utf8.hpp"

namespace quillet {
namespace {

using core::make_error;

// poppler prints its complaints about damaged files to stderr; the
// program keeps no log, and the caller gets our own message instead.
void ignore_message(ErrorCategory, Goffset, const char*) {}

void append_text(void* text, const char* bytes, int size) {
  if (size > 0) static_cast<std::string*>(text)->append(bytes, static_cast<std::size_t>(size));
}

}  // namespace

core::Result<std::string> poppler_page_text(std::string_view bytes, PdfTextOrder order, unsigned part, unsigned parts) {
  try {
    setErrorCallback(ignore_message);
    auto streams = std::make_shared<DecodedStreams>();
    PDFDoc document(new RepeatDecodeStream(bytes.data(), 0, static_cast<Goffset>(bytes.size()), Object(objNull),
                                           streams));
    // Pages of a locked document must not be touched.
    if (!document.isOk()) {
      return make_error(document.getErrorCode() == errEncrypted ? "the document is encrypted"
                                                                 : "not a PDF document or damaged");
    }
    // poppler decrypts a stream after taking its bytes from the document
    // stream, so decoded bytes are kept only when there is nothing to decrypt.
    streams->keeping = !document.isEncrypted();
    std::string text;
    const auto pages = static_cast<long long>(document.getNumPages());
    const auto first = static_cast<int>(pages * part / parts);
    const auto last = static_cast<int>(pages * (part + 1) / parts);
    for (int index = first; index < last; ++index) {
      if (index > 0) text += '\n';
      if (document.getPage(index + 1) == nullptr) continue;
      TextOutputDev device(append_text, &text, order == PdfTextOrder::Layout, 0, order == PdfTextOrder::Content,
                           false);
      if (!device.isOk()) return make_error("not a PDF document or damaged");
      document.displayPage(&device, index + 1, 72, 72, 0, false, false, false);
    }
    return is_valid_utf8(text) ? std::move(text) : to_utf8_lossy(text);
  } catch (const std::bad_alloc&) {
    return make_error("out of memory");
  } catch (const std::exception& error) {
    return make_error(error.what());
  }
}

}  // namespace quillet
