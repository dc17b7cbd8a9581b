/*
 * Copies argv into owned strings in their original order, stopping the process at the first one
 * that is not valid UTF-8.
 */
#include "process_arguments.h"

#include <cstdio>

#include "fatal.h"
#include "framework/text/utf8.h"
#include "unicode_text.h"

namespace orvik::shell {
namespace {

// The argument with its bytes that are not printable ASCII written as \xNN, for the message.
std::string escaped_bytes(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // Through a signed char, a byte such as 0xC3 would reach %02X as a negative int and print as
    // FFFFFFC3.
    const auto byte = static_cast<unsigned char>(c);
    // Backslash and quote are escaped too, so the quoted text in the message stays unambiguous.
    if (byte >= 0x20 && byte < 0x7f && byte != '\\' && byte != '"') {
      out.push_back(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> collect_arguments(int argc, char** argv) {
  std::vector<std::string> args;
  args.reserve(argc > 0 ? static_cast<std::size_t>(argc) : 0);
  for (int i = 0; i < argc; ++i) {
    std::string arg(argv[i]);
    if (!fw::text::is_valid_utf8(arg)) {
      fatal("invalid process argument " + std::to_string(i) + ": not valid UTF-8: \"" +
            escaped_bytes(arg) + "\"");
    }
    args.push_back(std::move(arg));
  }
  return args;
}

}  // namespace orvik::shell
