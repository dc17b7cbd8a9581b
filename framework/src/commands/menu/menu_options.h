// The options a page gives when it makes a menu or a menu item, read and checked before
// anything native is made.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "../rgba_image.h"
#include "accelerator.h"
#include "framework/app/json.h"

namespace fw::commands::menu {

enum class ItemKind : std::uint8_t { menu, submenu, item, check, icon, predefined };

// "Menu", "Submenu", "MenuItem", "Check", "Icon", "Predefined": the names pages use.
[[nodiscard]] std::string_view kind_name(ItemKind kind) noexcept;
// "a menu", "a plain item"...: for error texts.
[[nodiscard]] std::string_view kind_phrase(ItemKind kind) noexcept;
[[nodiscard]] std::expected<ItemKind, std::string> read_kind(const Json& value);

enum class Predefined : std::uint8_t {
  separator,
  copy,
  cut,
  paste,
  select_all,
  undo,
  redo,
  minimize,
  maximize,
  fullscreen,
  hide,
  close_window,
  quit,
  about,
};
// "Separator", "Copy", "SelectAll", "CloseWindow"...; an item that only other platforms have
// ("Services", "HideOthers", "ShowAll", "BringAllToFront") is refused as such.
[[nodiscard]] std::expected<Predefined, std::string> read_predefined(const Json& value);
// The item's text when the page gives none, "&" marking the mnemonic.
[[nodiscard]] std::string_view predefined_text(Predefined item) noexcept;

// An icon: an image resource of the page, or RGBA data given in place.
using IconSpec = std::variant<std::uint64_t, RgbaImage>;
[[nodiscard]] std::expected<IconSpec, std::string> read_icon(const Json& value);

struct ItemOptions;
// A child of a menu: an item made before (its resource id), or the options of a new one.
using ChildSpec = std::variant<std::uint64_t, std::shared_ptr<const ItemOptions>>;

struct ItemOptions {
  ItemKind kind = ItemKind::item;
  std::optional<std::string> id;
  std::string text;  // as the page wrote it, "&" marking the mnemonic
  bool enabled = true;
  std::optional<Accelerator> accelerator;
  bool checked = false;
  std::optional<IconSpec> icon;
  Predefined predefined = Predefined::separator;
  std::vector<ChildSpec> items;  // menus and submenus only
};

// `options` is an object (null stands for no options). Keys that the kind has no use for
// are left unread. Errors name the key at fault.
[[nodiscard]] std::expected<ItemOptions, std::string> read_item_options(ItemKind kind,
                                                                        const Json& options);
// A resource id, or an object of options with its own "kind".
[[nodiscard]] std::expected<ChildSpec, std::string> read_child(const Json& value);
// One resource id or a list of them (for append and the like).
[[nodiscard]] std::expected<std::vector<std::uint64_t>, std::string> read_rid_list(
    const Json& value);

// GTK's mnemonic form of a page's text: "&File" is "_File", "&&" a plain "&", "_" a plain "_".
[[nodiscard]] std::string mnemonic_text(std::string_view text);

}  // namespace fw::commands::menu
