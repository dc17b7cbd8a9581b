// The name under which an offered installer is stored, and how its kind is launched.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace orvik::shell {

enum class InstallerKind : std::uint8_t {
  windows_setup,  // .exe and .msi: run with "/S", "/UPDATE", "/R"
  app_image,      // .appimage: made executable, run without arguments
  package,        // .deb: handed to xdg-open
};

// The offered name reduced to a safe file name: the last path component, only A-Z a-z 0-9 . _ -,
// no leading or trailing dots, 1 to 128 bytes. Error: "bad installer name".
[[nodiscard]] std::expected<std::string, std::string> clean_installer_name(
    std::string_view offered);

// The kind of a cleaned name, by its ending compared without ASCII case.
// Error: "unsupported installer kind".
[[nodiscard]] std::expected<InstallerKind, std::string> installer_kind_of(std::string_view name);

}  // namespace orvik::shell
