// bench_update [MiB]: streams an installer of MiB mebibytes (default 100) through the update
// chunk body in 1 MiB chunks of base64 text, and decodes the same text with `base64 -d > file`
// in the same run. Prints both throughputs (decoded bytes per second) and their ratio.
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "main/commands/update_commands.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t mebibyte = 1 << 20;
// One byte short of 1 MiB, a multiple of 3: the chunks carry no padding, so their concatenation
// is one valid base64 text for the tool as well.
constexpr std::size_t chunk_bytes = mebibyte - 1;
constexpr int rounds = 3;

std::string encode(const unsigned char* bytes, std::size_t size) {
  // Three bytes become four characters and EVP_EncodeBlock adds a NUL, hence the extra place:
  // 1048575 bytes give 1398100 characters plus one. The resize below drops the NUL, which would
  // otherwise end up inside the joined text.
  std::string out(4 * ((size + 2) / 3) + 1, '\0');
  const int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes, static_cast<int>(size));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::vector<std::string> make_chunks(std::size_t mebibytes) {
  // The fixed seed gives the same bytes on every run, so figures of different runs compare the
  // same work.
  std::mt19937_64 random(42);
  std::vector<unsigned char> block(chunk_bytes);
  std::vector<std::string> chunks;
  for (std::size_t i = 0; i < mebibytes; ++i) {
    for (auto& byte : block) byte = static_cast<unsigned char>(random());
    chunks.push_back(encode(block.data(), block.size()));
  }
  return chunks;
}

// Times the chunk calls alone: a fresh slot is begun before the clock starts, and the file that
// begin returned is removed after it stops. A failing chunk ends the program, so no partial time
// is reported.
double native_seconds(const std::vector<std::string>& chunks, std::uint64_t total) {
  orvik::shell::UpdateSlot slot;
  const auto begun = orvik::shell::orvik_update_begin(slot, "bench.deb", total);
  if (!begun) {
    std::fprintf(stderr, "begin failed: %s\n", begun.error().c_str());
    std::exit(1);
  }
  const auto start = Clock::now();
  for (const auto& chunk : chunks) {
    const auto progress = orvik::shell::orvik_update_chunk(slot, chunk);
    if (!progress) {
      std::fprintf(stderr, "chunk failed: %s\n", progress.error().c_str());
      std::exit(1);
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::filesystem::remove(*begun);
  return seconds;
}

double tool_seconds(const std::filesystem::path& input, const std::filesystem::path& output) {
  const std::string command = "base64 -d < '" + input.string() + "' > '" + output.string() + "'";
  // The span covers starting the shell and the tool as well as the decoding.
  const auto start = Clock::now();
  const int status = std::system(command.c_str());
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (status != 0) {
    std::fprintf(stderr, "base64 -d failed\n");
    std::exit(1);
  }
  std::filesystem::remove(output);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t mebibytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
  std::string pattern = (std::filesystem::temp_directory_path() / "bench-update-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  // TMPDIR points here from the next line on, so temporary files placed by that variable land in
  // the directory that remove_all deletes at the end.
  const std::filesystem::path work = pattern;
  ::setenv("TMPDIR", work.c_str(), 1);

  const auto chunks = make_chunks(mebibytes);
  const auto input = work / "installer.b64";
  {
    // The block closes the stream, so all text is flushed before the tool first reads the file.
    std::ofstream out(input, std::ios::binary);
    for (const auto& chunk : chunks) out << chunk;
  }
  // Decoded size, not base64 size: 100 chunks make 104857500 bytes.
  const double bytes = static_cast<double>(mebibytes * chunk_bytes);

  // Start values far above a real time; the minimum keeps each side's fastest round, which carries
  // the least noise from the rest of the system.
  double native = 1e9;
  double tool = 1e9;
  for (int round = 0; round < rounds; ++round) {
    native = std::min(native, native_seconds(chunks, mebibytes * chunk_bytes));
    tool = std::min(tool, tool_seconds(input, work / "tool.out"));
  }
  std::filesystem::remove_all(work);

  // Decimal megabytes: 104857500 bytes in 0.5 s give 209.7 MB/s.
  const double native_rate = bytes / native / 1e6;
  const double tool_rate = bytes / tool / 1e6;
  std::printf("installer: %zu MiB in 1 MiB chunks, best of %d\n", mebibytes, rounds);
  std::printf("native chunk decode+append: %.1f MB/s (%.3f s)\n", native_rate, native);
  std::printf("base64 -d > file:           %.1f MB/s (%.3f s)\n", tool_rate, tool);
  std::printf("ratio native/tool: %.2fx (goal >= 0.5x; budget >= 200 MB/s)\n",
              native_rate / tool_rate);
  return 0;
}
