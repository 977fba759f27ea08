/*
 * Inflates one embedded Brotli stream in memory, letting the decoder buffer its own output and
 * copying it out chunk by chunk. A unique_ptr owns the decoder, so each return path frees it. A
 * stream that is cut short, corrupt or followed by extra bytes becomes an error naming the asset,
 * and the partial output is dropped.
 */
#include <brotli/decode.h>

#include <cstdint>
#include <memory>

#include "app/assets/assets.hpp"

namespace quillet {
namespace {

struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};
using Decoder = std::unique_ptr<BrotliDecoderState, DecoderDeleter>;

core::Error decompress_error(const Asset& asset, std::string_view why) {
  return core::make_error("decompress " + std::string(asset.path) + ": " + std::string(why));
}

}  // namespace

core::Result<std::string> decompress(const Asset& asset) {
  Decoder decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) return decompress_error(asset, "out of memory");

  std::string out;
  const std::uint8_t* next_in = asset.brotli.data();
  std::size_t available_in = asset.brotli.size();
  for (;;) {
    // With no output space offered, the decoder keeps what it produces until
    // BrotliDecoderTakeOutput collects it.
    std::size_t available_out = 0;
    const auto result =
        BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, nullptr, nullptr);
    // Take whatever the decoder has ready before looking at why it stopped.
    std::size_t ready = 0;
    // A `ready` of 0 on entry asks for as much as is available; on return it holds the chunk's
    // length, hence the reset after each append.
    while (const std::uint8_t* chunk = BrotliDecoderTakeOutput(decoder.get(), &ready)) {
      if (ready == 0) break;
      out.append(reinterpret_cast<const char*>(chunk), ready);
      ready = 0;
    }
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        if (available_in != 0) return decompress_error(asset, "data after the end of the stream");
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        // This continues the outer loop; next_in and available_in have already moved past the
        // input consumed.
        continue;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        // The whole stream was handed over at the start, so there is no further input to give.
        return decompress_error(asset, "the stream ends early");
      case BROTLI_DECODER_RESULT_ERROR:
        return decompress_error(asset, std::string("corrupt brotli stream: ") +
                                           BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get())));
    }
  }
}

}  // namespace quillet
