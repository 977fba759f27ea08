// Decoding PDF streams within a budget.
//
// A few kilobytes of Flate data can inflate to gigabytes, and one small
// stream can be shared by every one of 100,000 pages. Stream data is
// therefore decoded against a limit per stream and a limit for the whole
// document; past either, decoding throws (like any undecodable stream) and
// the document's cleaning fails instead of filling memory.
//
// The document's budget belongs to the thread: a DocumentDecodeBudget opened
// for the length of one document's cleaning sets it, and decoding outside
// one is held to the per-stream limit only.
#pragma once

#include <cstdint>
#include <string>

#include "app/pdf_clean/qpdf.hpp"

namespace quillet::pdf {

inline constexpr std::uint64_t MAX_STREAM_BYTES = std::uint64_t{256} << 20;
inline constexpr std::uint64_t MAX_DOCUMENT_DECODED_BYTES = std::uint64_t{1} << 30;

class DocumentDecodeBudget {
 public:
  explicit DocumentDecodeBudget(std::uint64_t max_bytes = MAX_DOCUMENT_DECODED_BYTES);
  ~DocumentDecodeBudget();
  DocumentDecodeBudget(const DocumentDecodeBudget&) = delete;
  DocumentDecodeBudget& operator=(const DocumentDecodeBudget&) = delete;

 private:
  friend std::string decoded_stream_data(QPDFObjectHandle stream, std::uint64_t max_stream_bytes);
  std::uint64_t left_;
  DocumentDecodeBudget* outer_;
};

// The stream's data with its generalised filters decoded, as
// getStreamData(qpdf_dl_generalized) gives it; throws std::runtime_error
// past a limit or when the filters can't be decoded.
std::string decoded_stream_data(QPDFObjectHandle stream, std::uint64_t max_stream_bytes = MAX_STREAM_BYTES);

}  // namespace quillet::pdf
