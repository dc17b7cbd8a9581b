// The well-known directories a page may ask for by name, located by the XDG rules.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fw::commands {

enum class BaseDirectory {
  audio, cache, config, data, local_data, document, download, picture, public_share, video,
  resource, temp, app_config, app_data, app_local_data, app_cache, app_log, desktop, executable,
  font, home, runtime, template_dir,
};

// The name a page uses for a directory ("appConfig", "home"...), or nothing for an unknown one.
[[nodiscard]] std::optional<BaseDirectory> base_directory_named(std::string_view name);
[[nodiscard]] std::string_view base_directory_name(BaseDirectory directory);

// What the lookup reads; the shell fills it from the process, tests from fixtures.
struct DirectorySources {
  std::function<std::optional<std::string>(std::string_view)> env;  // unset or empty: nothing
  std::function<std::optional<std::string>(BaseDirectory)> user_dir;  // music, documents...
  std::string home;
  std::string identifier;      // the application's reverse-domain identifier
  std::string executable_dir;  // the folder holding the running program
};

// The directory's absolute path, or "unknown path: NAME" when the system has none.
[[nodiscard]] std::expected<std::string, std::string> locate_base_directory(
    BaseDirectory directory, const DirectorySources& sources);

}  // namespace fw::commands
