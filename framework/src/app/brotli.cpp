/*
 * Decompresses a complete Brotli stream into a string, one 16 KiB buffer at a time, and turns each
 * way it can fail into an error text.
 */
#include "brotli.h"

#include <brotli/decode.h>

#include <memory>

namespace fw::detail {

std::expected<std::string, std::string> brotli_decompress(std::string_view compressed,
                                                          std::size_t limit) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!state) return std::unexpected(std::string("brotli: out of memory"));
  std::string output;
  const auto* next_in = reinterpret_cast<const std::uint8_t*>(compressed.data());
  std::size_t available_in = compressed.size();
  std::uint8_t buffer[16384];
  // The decoder advances next_in and available_in itself, so they carry over between turns; only
  // the output buffer starts afresh.
  while (true) {
    std::uint8_t* next_out = buffer;
    std::size_t available_out = sizeof buffer;
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(
        state.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    output.append(reinterpret_cast<const char*>(buffer), sizeof buffer - available_out);
    // Tested after each append, so the string exceeds the limit by at most one buffer before it is
    // refused.
    if (output.size() > limit) return std::unexpected(std::string("brotli: output too large"));
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // A stream that ends before the input does is refused, not cut short silently.
        if (available_in != 0) return std::unexpected(std::string("brotli: trailing data"));
        return output;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        continue;
      // The whole input was offered from the start, so a wish for more means the stream is
      // incomplete.
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        return std::unexpected(std::string("brotli: truncated data"));
      case BROTLI_DECODER_RESULT_ERROR:
        return std::unexpected(
            std::string("brotli: ") +
            BrotliDecoderErrorString(BrotliDecoderGetErrorCode(state.get())));
    }
  }
}

}  // namespace fw::detail
