/*
 * Compresses the whole input in one call into a buffer sized for the worst case, then cuts that
 * buffer to the bytes written.
 */
#include "tools/embed_assets/compress.hpp"

#include <brotli/encode.h>

#include <cstdint>

namespace quillet::embed {

core::Result<std::vector<unsigned char>> brotli_compress(std::string_view bytes) {
  std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(bytes.size()));
  // The bound is 0 only when it would overflow; empty input gets a positive one.
  if (out.empty()) return core::make_error("compress: input too large for one brotli stream");
  std::size_t size = out.size();
  const bool ok = BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_DEFAULT_MODE, bytes.size(),
                                        reinterpret_cast<const std::uint8_t*>(bytes.data()), &size, out.data());
  if (!ok) return core::make_error("compress: brotli failed");
  out.resize(size);
  return out;
}

}  // namespace quillet::embed
