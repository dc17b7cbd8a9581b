#include <glib.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base_directory.h"
#include "framework/app/args.h"
#include "framework/commands/core_sets.h"
#include "path_text.h"
#include "set_support.h"

namespace fw::commands {
namespace {

using support::inline_command;
using support::Result;

std::optional<std::string> environment_value(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::optional<std::string> desktop_user_dir(BaseDirectory directory) {
  GUserDirectory which{};
  switch (directory) {
    case BaseDirectory::audio: which = G_USER_DIRECTORY_MUSIC; break;
    case BaseDirectory::document: which = G_USER_DIRECTORY_DOCUMENTS; break;
    case BaseDirectory::download: which = G_USER_DIRECTORY_DOWNLOAD; break;
    case BaseDirectory::picture: which = G_USER_DIRECTORY_PICTURES; break;
    case BaseDirectory::public_share: which = G_USER_DIRECTORY_PUBLIC_SHARE; break;
    case BaseDirectory::video: which = G_USER_DIRECTORY_VIDEOS; break;
    case BaseDirectory::desktop: which = G_USER_DIRECTORY_DESKTOP; break;
    case BaseDirectory::template_dir: which = G_USER_DIRECTORY_TEMPLATES; break;
    default: return std::nullopt;
  }
  const char* path = g_get_user_special_dir(which);
  if (path == nullptr) return std::nullopt;
  return std::string(path);
}

std::string executable_dir() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.parent_path().string();
}

DirectorySources process_sources(const App& app) {
  const char* home = g_get_home_dir();
  return {
      .env = environment_value,
      .user_dir = desktop_user_dir,
      .home = home != nullptr ? home : "",
      .identifier = app.context().config.identifier,
      .executable_dir = executable_dir(),
  };
}

Result resolve_directory(const InvokeRequest& request) {
  auto name = args::required_text(request, "directory");
  if (!name) return std::unexpected(name.error());
  auto tail = args::optional_text(request, "path");
  if (!tail) return std::unexpected(tail.error());
  const std::optional<BaseDirectory> directory = base_directory_named(*name);
  if (!directory) {
    return std::unexpected(args::invalid_args(request, "directory", "unknown directory `" + *name + "`"));
  }
  auto base = locate_base_directory(*directory, process_sources(request.app));
  if (!base) return std::unexpected(base.error());
  if (!*tail || (*tail)->empty()) return Json(*base);
  const std::array<std::string, 2> parts{*base, **tail};
  return Json(path_text::join(parts));
}

Result resolve(const InvokeRequest& request) {
  auto parts = support::text_list(request, "paths");
  if (!parts) return std::unexpected(parts.error());
  std::error_code error;
  const std::filesystem::path cwd = std::filesystem::current_path(error);
  if (error) return std::unexpected(error.message());
  return Json(path_text::resolve(*parts, cwd.string()));
}

Result join(const InvokeRequest& request) {
  auto parts = support::text_list(request, "paths");
  if (!parts) return std::unexpected(parts.error());
  return Json(path_text::join(*parts));
}

// The commands of one text argument `path`.
template <auto Transform>
Result on_path(const InvokeRequest& request) {
  auto path = args::required_text(request, "path");
  if (!path) return std::unexpected(path.error());
  return Json(Transform(*path));
}

Result basename(const InvokeRequest& request) {
  auto path = args::required_text(request, "path");
  if (!path) return std::unexpected(path.error());
  auto suffix = args::optional_text(request, "ext");
  if (!suffix) return std::unexpected(suffix.error());
  return Json(path_text::basename(*path, suffix->value_or("")));
}

std::string normalize_text(std::string_view path) { return path_text::normalize(path); }
std::string dirname_text(std::string_view path) { return path_text::dirname(path); }
std::string extname_text(std::string_view path) { return path_text::extname(path); }
bool is_absolute_text(std::string_view path) { return path_text::is_absolute(path); }

}  // namespace

CommandSet path_set() {
  CommandSet set{.name = "path", .commands = {}};
  set.commands.emplace("resolve_directory", inline_command<resolve_directory>);
  set.commands.emplace("resolve", inline_command<resolve>);
  set.commands.emplace("normalize", inline_command<on_path<normalize_text>>);
  set.commands.emplace("join", inline_command<join>);
  set.commands.emplace("dirname", inline_command<on_path<dirname_text>>);
  set.commands.emplace("extname", inline_command<on_path<extname_text>>);
  set.commands.emplace("basename", inline_command<basename>);
  set.commands.emplace("is_absolute", inline_command<on_path<is_absolute_text>>);
  return set;
}

}  // namespace fw::commands
