// Decoding PDF streams within a budget.
//
// A few kilobytes of Flate data can inflate to gigabytes, and one small
// stream can be shared by every one of 100,000 pages. Stream data is
// therefore decoded against a limit per stream and a limit for the whole
// document. The limit is checked as the data inflates, so a bomb costs no
// more than the limit; past it, decoding throws DecodeLimitExceeded and the
// budget remembers why, so that a caller which treats an undecodable stream
// as absent can't hide the refusal.
//
// The document's budget belongs to the thread: a DocumentDecodeBudget opened
// for the length of one document's cleaning sets it, and decoding outside
// one is held to the per-stream limit only.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/pdf_clean/qpdf.hpp"

namespace quillet::pdf {

inline constexpr std::uint64_t MAX_STREAM_BYTES = std::uint64_t{256} << 20;
inline constexpr std::uint64_t MAX_DOCUMENT_DECODED_BYTES = std::uint64_t{1} << 30;

class DecodeLimitExceeded : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DocumentDecodeBudget {
 public:
  explicit DocumentDecodeBudget(std::uint64_t max_bytes = MAX_DOCUMENT_DECODED_BYTES);
  ~DocumentDecodeBudget();
  DocumentDecodeBudget(const DocumentDecodeBudget&) = delete;
  DocumentDecodeBudget& operator=(const DocumentDecodeBudget&) = delete;

  // The first limit a stream passed ("a stream decodes to more than
  // 256 MiB"), or empty while every stream kept within them. Once a limit
  // is passed, every later decoding under this budget fails at once.
  const std::string& refusal() const { return refusal_; }

 private:
  friend std::string decoded_stream_data(QPDFObjectHandle stream, std::uint64_t max_stream_bytes);
  friend void check_xref_streams(std::string_view file_bytes, std::uint64_t max_stream_bytes);
  std::uint64_t left_;
  DocumentDecodeBudget* outer_;
  std::string refusal_;
};

// The stream's data with its generalised filters decoded, as
// getStreamData(qpdf_dl_generalized) gives it; throws DecodeLimitExceeded
// past a limit, std::runtime_error when the filters can't be decoded.
std::string decoded_stream_data(QPDFObjectHandle stream, std::uint64_t max_stream_bytes = MAX_STREAM_BYTES);

// qpdf inflates a file's cross-reference streams whole while it loads the
// file, before any of its objects can be handed to the budget. This reads
// the raw file for streams that say they are one (/Type /XRef) and inflates
// each, counting only, up to the per-stream limit; past it, it throws
// DecodeLimitExceeded, remembered by the thread's budget.
void check_xref_streams(std::string_view file_bytes, std::uint64_t max_stream_bytes = MAX_STREAM_BYTES);

}  // namespace quillet::pdf
