#include "path_text.h"

#include <vector>

namespace fw::commands::path_text {
namespace {

// Splits on "/" and folds "." and ".."; a relative path keeps the ".." that climb above it.
std::string fold_segments(std::string_view path, bool keep_leading_dotdot) {
  std::vector<std::string_view> kept;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    start = end + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
      } else if (keep_leading_dotdot) {
        kept.push_back(segment);
      }
      continue;
    }
    kept.push_back(segment);
  }
  std::string folded;
  for (std::string_view segment : kept) {
    if (!folded.empty()) folded += '/';
    folded += segment;
  }
  return folded;
}

std::string_view without_trailing_separators(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

std::string_view last_component(std::string_view path) {
  path = without_trailing_separators(path);
  if (path == "/") return {};
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool is_absolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::string normalize(std::string_view path) {
  if (path.empty()) return ".";
  const bool absolute = is_absolute(path);
  const bool trailing_separator = path.back() == '/';
  std::string folded = fold_segments(path, !absolute);
  if (folded.empty()) {
    if (absolute) return "/";
    return trailing_separator ? "./" : ".";
  }
  if (trailing_separator) folded += '/';
  return absolute ? "/" + folded : folded;
}

std::string join(std::span<const std::string> parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return normalize(joined);
}

std::string resolve(std::span<const std::string> parts, std::string_view base) {
  std::string resolved;
  bool absolute = false;
  auto prepend = [&](std::string_view part) {
    if (part.empty()) return;
    resolved = resolved.empty() ? std::string(part) : std::string(part) + "/" + resolved;
    absolute = is_absolute(part);
  };
  for (auto part = parts.rbegin(); part != parts.rend() && !absolute; ++part) prepend(*part);
  if (!absolute) prepend(base);
  std::string folded = fold_segments(resolved, !absolute);
  if (absolute) return "/" + folded;
  return folded.empty() ? "." : folded;
}

std::string dirname(std::string_view path) {
  path = without_trailing_separators(path);
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (path == "/") return "/";
  std::string_view parent = path.substr(0, slash);
  while (!parent.empty() && parent.back() == '/') parent.remove_suffix(1);
  return parent.empty() ? "/" : std::string(parent);
}

std::string basename(std::string_view path, std::string_view suffix) {
  std::string_view name = last_component(path);
  if (!suffix.empty() && name.size() > suffix.size() && name.ends_with(suffix)) {
    name.remove_suffix(suffix.size());
  }
  return std::string(name);
}

std::string extname(std::string_view path) {
  const std::string_view name = last_component(path);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return "";
  if (name.find_first_not_of('.') == std::string_view::npos) return "";
  return std::string(name.substr(dot));
}

}  // namespace fw::commands::path_text
