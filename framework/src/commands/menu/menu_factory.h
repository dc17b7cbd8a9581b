// Making menus and items as resources of the calling web view, and finding them again.
// GTK thread only.
#pragma once

#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "../../app/main_thread.h"
#include "../set_support.h"
#include "menu_node.h"
#include "menu_options.h"

namespace fw::commands::menu {

// What a command of the calling page makes and finds its menus with.
struct PageMenus {
  support::PageResources resources;
  Origin origin;
  std::shared_ptr<detail::MainThread> main;
};

[[nodiscard]] std::expected<PageMenus, std::string> page_menus(const InvokeRequest& request);

// Makes the node, and the nodes of nested options, each a resource of the page; on failure
// nothing made stays.
[[nodiscard]] std::expected<std::shared_ptr<MenuNode>, std::string> make_node(
    const PageMenus& menus, const ItemOptions& options);

// The page's menu or item `rid`, when it is of one of `kinds` (`wanted` names them for the
// error).
[[nodiscard]] std::expected<std::shared_ptr<MenuNode>, std::string> find_node(
    const PageMenus& menus, std::uint64_t rid, std::span<const ItemKind> kinds,
    std::string_view wanted);

// The page's image `rid`, or the RGBA given in place.
[[nodiscard]] std::expected<RgbaImage, std::string> resolve_icon(const PageMenus& menus,
                                                                 const IconSpec& icon);

// {rid, id, kind}: how answers name a menu or item.
[[nodiscard]] Json describe(const MenuNode& node);

}  // namespace fw::commands::menu
