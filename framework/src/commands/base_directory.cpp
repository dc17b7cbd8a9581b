#include "base_directory.h"

#include <array>
#include <utility>

#include "path_text.h"

namespace fw::commands {
namespace {

constexpr std::array<std::pair<std::string_view, BaseDirectory>, 23> kNames{{
    {"audio", BaseDirectory::audio},
    {"cache", BaseDirectory::cache},
    {"config", BaseDirectory::config},
    {"data", BaseDirectory::data},
    {"localData", BaseDirectory::local_data},
    {"document", BaseDirectory::document},
    {"download", BaseDirectory::download},
    {"picture", BaseDirectory::picture},
    {"public", BaseDirectory::public_share},
    {"video", BaseDirectory::video},
    {"resource", BaseDirectory::resource},
    {"temp", BaseDirectory::temp},
    {"appConfig", BaseDirectory::app_config},
    {"appData", BaseDirectory::app_data},
    {"appLocalData", BaseDirectory::app_local_data},
    {"appCache", BaseDirectory::app_cache},
    {"appLog", BaseDirectory::app_log},
    {"desktop", BaseDirectory::desktop},
    {"executable", BaseDirectory::executable},
    {"font", BaseDirectory::font},
    {"home", BaseDirectory::home},
    {"runtime", BaseDirectory::runtime},
    {"template", BaseDirectory::template_dir},
}};

using Located = std::expected<std::string, std::string>;

Located unknown(BaseDirectory directory) {
  return std::unexpected("unknown path: " + std::string(base_directory_name(directory)));
}

// An XDG variable counts only when it holds an absolute path; otherwise the default applies.
std::optional<std::string> absolute_env(const DirectorySources& sources, std::string_view name) {
  std::optional<std::string> value = sources.env(name);
  if (!value || !path_text::is_absolute(*value)) return std::nullopt;
  return path_text::normalize(*value);
}

Located under_home(const DirectorySources& sources, BaseDirectory directory,
                   std::string_view relative) {
  if (!path_text::is_absolute(sources.home)) return unknown(directory);
  const std::array<std::string, 2> parts{sources.home, std::string(relative)};
  return path_text::join(parts);
}

Located xdg_home(const DirectorySources& sources, BaseDirectory directory,
                 std::string_view variable, std::string_view fallback) {
  if (std::optional<std::string> value = absolute_env(sources, variable)) return *value;
  return under_home(sources, directory, fallback);
}

Located app_folder(const DirectorySources& sources, BaseDirectory directory, Located base,
                   std::string_view tail = {}) {
  if (!base) return base;
  if (sources.identifier.empty()) return unknown(directory);
  const std::array<std::string, 3> parts{*base, sources.identifier, std::string(tail)};
  return path_text::join(parts);
}

Located special(const DirectorySources& sources, BaseDirectory directory) {
  std::optional<std::string> path = sources.user_dir(directory);
  if (!path || !path_text::is_absolute(*path)) return unknown(directory);
  return path_text::normalize(*path);
}

}  // namespace

std::optional<BaseDirectory> base_directory_named(std::string_view name) {
  for (const auto& [text, directory] : kNames) {
    if (text == name) return directory;
  }
  return std::nullopt;
}

std::string_view base_directory_name(BaseDirectory directory) {
  for (const auto& [text, candidate] : kNames) {
    if (candidate == directory) return text;
  }
  return "?";
}

Located locate_base_directory(BaseDirectory directory, const DirectorySources& sources) {
  using enum BaseDirectory;
  auto config_home = [&] { return xdg_home(sources, directory, "XDG_CONFIG_HOME", ".config"); };
  auto data_home = [&] { return xdg_home(sources, directory, "XDG_DATA_HOME", ".local/share"); };
  auto cache_home = [&] { return xdg_home(sources, directory, "XDG_CACHE_HOME", ".cache"); };
  switch (directory) {
    case home: return under_home(sources, directory, "");
    case config: return config_home();
    case data:
    case local_data: return data_home();
    case cache: return cache_home();
    case app_config: return app_folder(sources, directory, config_home());
    case app_data:
    case app_local_data: return app_folder(sources, directory, data_home());
    case app_cache: return app_folder(sources, directory, cache_home());
    case app_log: return app_folder(sources, directory, data_home(), "logs");
    case font: {
      Located base = data_home();
      if (!base) return base;
      const std::array<std::string, 2> parts{*base, "fonts"};
      return path_text::join(parts);
    }
    case executable: return xdg_home(sources, directory, "XDG_BIN_HOME", ".local/bin");
    case runtime: {
      if (std::optional<std::string> value = absolute_env(sources, "XDG_RUNTIME_DIR")) return *value;
      return unknown(directory);
    }
    case temp: {
      if (std::optional<std::string> value = absolute_env(sources, "TMPDIR")) return *value;
      return std::string("/tmp");
    }
    case resource: {
      if (!path_text::is_absolute(sources.executable_dir)) return unknown(directory);
      return path_text::normalize(sources.executable_dir);
    }
    case audio:
    case document:
    case download:
    case picture:
    case public_share:
    case video:
    case desktop:
    case template_dir: return special(sources, directory);
  }
  return unknown(directory);
}

}  // namespace fw::commands
