// URL parsing throughput on the inputs of the web-platform test vectors, against Node.js's
// built-in URL on the same inputs in the same run.
// Usage: url_bench [FILE.json] [ROUNDS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/url/url.h"

namespace {

// Without a base the input is parsed on its own; an empty base string still counts as a base.
struct Input {
  std::string input;
  std::optional<std::string> base;
};

std::vector<Input> load(const std::string& path) {
  std::ifstream file(path);
  // Parsing without exceptions yields a discarded value for a missing or malformed file; that is
  // no array, so the result is empty and main stops with 2.
  const auto doc = nlohmann::json::parse(file, nullptr, false);
  std::vector<Input> inputs;
  if (!doc.is_array()) return inputs;
  for (const auto& item : doc) {
    // Entries that are not objects, such as plain strings between the cases, are skipped.
    if (!item.is_object()) continue;
    Input in{item.value("input", ""), std::nullopt};
    if (item.contains("base") && item["base"].is_string()) in.base = item["base"].get<std::string>();
    inputs.push_back(std::move(in));
  }
  return inputs;
}

std::size_t run_once(const std::vector<Input>& inputs) {
  std::size_t checksum = 0;
  for (const Input& in : inputs) {
    const auto url = in.base ? fw::url::Url::parse(in.input, *in.base) : fw::url::Url::parse(in.input);
    // A refused URL adds 1 and a parsed one its length, so every result is used and the compiler
    // cannot simply drop the parsing.
    checksum += url ? url->href().size() : 1;
  }
  return checksum;
}

double our_throughput(const std::vector<Input>& inputs, int rounds, std::size_t& checksum) {
  // 2000 rounds give 201 untimed passes; the added one keeps a pass even for 0 to 9 rounds. Their
  // sum is thrown away so that the checksum covers the timed passes alone.
  for (int i = 0; i < rounds / 10 + 1; ++i) checksum += run_once(inputs);  // warm caches
  checksum = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) checksum += run_once(inputs);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return static_cast<double>(inputs.size()) * rounds / elapsed.count();
}

// A popen stream must be closed with pclose, which also waits for the child.
struct PipeClose {
  void operator()(FILE* f) const noexcept { pclose(f); }
};

std::optional<double> node_throughput(const std::string& script, const std::string& data, int rounds) {
  const std::string command = "node '" + script + "' '" + data + "' " + std::to_string(rounds);
  const std::unique_ptr<FILE, PipeClose> pipe(popen(command.c_str(), "r"));
  if (!pipe) return std::nullopt;
  double per_second = 0;
  unsigned long long checksum = 0;
  // popen starts a shell, so it succeeds even where node is missing; the lack of two numbers in
  // the output is what reveals that.
  if (std::fscanf(pipe.get(), "%lf %llu", &per_second, &checksum) != 2) return std::nullopt;
  return per_second;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string data = argc > 1 ? argv[1] : ORVIK_URL_BENCH_DATA;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 2000;
  const auto inputs = load(data);
  if (inputs.empty()) {
    std::fprintf(stderr, "url_bench: no inputs in %s\n", data.c_str());
    return 2;
  }
  std::size_t checksum = 0;
  const double ours = our_throughput(inputs, rounds, checksum);
  std::printf("fw::url::Url::parse  %12.0f URLs/s  (%zu inputs x %d rounds, checksum %zu)\n", ours,
              inputs.size(), rounds, checksum);
  const auto node = node_throughput(ORVIK_URL_BENCH_NODE_SCRIPT, data, rounds);
  if (!node) {
    std::printf("Node.js URL          unavailable (is node on PATH?)\n");
    return 1;
  }
  std::printf("Node.js URL          %12.0f URLs/s\n", *node);
  std::printf("ratio (ours / Node)  %12.2f\n", ours / *node);
  return 0;
}
