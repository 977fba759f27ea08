// A document stream for poppler that decodes a stream object once when it
// is read a second time, and hands out the decoded bytes from then on.
//
// poppler builds every font of a page's resources again on each page, and
// an embedded Type 1 or TrueType font is inflated each time to find its
// encoding; in a typeset manual that is more than half of the text's cost.
// The decoding is poppler's own filter chain, run once; what poppler then
// reads is the same bytes without their filters.
//
// Decrypted streams are not kept: the caller turns keeping on only for a
// document that is not encrypted (poppler decrypts after this layer).
#pragma once

// Object.h before Stream.h: Stream.h alone leaves Object incomplete.
#include <Object.h>
#include <Stream.h>

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace quillet {

struct DecodedStreams {
  // Off while poppler reads the cross-reference table and the catalog,
  // before it is known whether the document is encrypted.
  bool keeping = false;
  std::size_t kept_bytes = 0;
  std::set<std::pair<Goffset, Goffset>> seen;  // (start, length) of each stream read once
  // Read twice: the decoded bytes, or null for a stream that decodes to
  // more than may be kept.
  std::map<std::pair<Goffset, Goffset>, std::shared_ptr<const std::string>> decoded;
};

// Limits on what is kept: a stream that decodes to more is decoded by
// poppler as usual each time it is read.
inline constexpr std::size_t MAX_KEPT_STREAM_BYTES = std::size_t{16} << 20;
inline constexpr std::size_t MAX_KEPT_BYTES = std::size_t{128} << 20;

class RepeatDecodeStream final : public BaseMemStream<const char> {
 public:
  // The document's bytes; they must outlive the stream and every stream
  // poppler makes from it.
  RepeatDecodeStream(const char* bytes, Goffset first, Goffset size, Object&& stream_dict,
                     std::shared_ptr<DecodedStreams> streams);

  BaseStream* copy() override;
  Stream* makeSubStream(Goffset part_start, bool limited, Goffset part_length, Object&& part_dict) override;

 private:
  std::shared_ptr<DecodedStreams> streams_;
};

}  // namespace quillet
