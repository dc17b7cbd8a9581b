// Path arithmetic on POSIX path texts, with the rules script authors know from Node's
// `path.posix`: nothing here touches the file system.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace fw::commands::path_text {

[[nodiscard]] bool is_absolute(std::string_view path);

// Folds ".", ".." and repeated separators; keeps a trailing separator; "" becomes ".".
[[nodiscard]] std::string normalize(std::string_view path);

// Joins the non-empty parts with "/" and normalizes the result; no part resets the path.
[[nodiscard]] std::string join(std::span<const std::string> parts);

// Resolves the parts right to left until one is absolute, falling back on `base`
// (an absolute directory, normally the working directory). Never ends in "/" but for the root.
[[nodiscard]] std::string resolve(std::span<const std::string> parts, std::string_view base);

// The path without its last component; "." when it has no directory, "/" for the root.
[[nodiscard]] std::string dirname(std::string_view path);

// The last component; `suffix` is cut off its end unless it is the whole component.
[[nodiscard]] std::string basename(std::string_view path, std::string_view suffix = {});

// The last component's extension with its dot, or "" (dot files and "." / ".." have none).
[[nodiscard]] std::string extname(std::string_view path);

}  // namespace fw::commands::path_text
