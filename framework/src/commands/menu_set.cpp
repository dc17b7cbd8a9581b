// The core command set "menu": native GTK menus that pages make, show and change.
//
// Menus and items are resources of the calling web view (see menu/menu_node.h). Commands may
// come on any thread; their bodies run on the GTK thread, which owns every menu.
#include <cmath>

#include "../app/app_core.h"
#include "../app/window_core.h"
#include "framework/app/args.h"
#include "framework/commands/core_sets.h"
#include "menu/default_menu.h"
#include "menu/menu_factory.h"
#include "menu/menu_popup.h"
#include "menu/window_menu.h"
#include "set_support.h"

namespace fw::commands {
namespace {

using menu::ItemKind;
using menu::MenuNode;
using menu::PageMenus;
using support::Result;
using NodeResult = std::expected<std::shared_ptr<MenuNode>, std::string>;

// The kinds of node a command works on, and how its error names them.
struct Kinds {
  std::span<const ItemKind> kinds;
  std::string_view wanted;
};

constexpr ItemKind kContainerKinds[] = {ItemKind::menu, ItemKind::submenu};
constexpr ItemKind kMenuKinds[] = {ItemKind::menu};
constexpr ItemKind kTextedKinds[] = {ItemKind::submenu, ItemKind::item, ItemKind::check,
                                     ItemKind::icon, ItemKind::predefined};
constexpr ItemKind kAcceleratedKinds[] = {ItemKind::item, ItemKind::check, ItemKind::icon};
constexpr ItemKind kCheckKinds[] = {ItemKind::check};
constexpr ItemKind kIconKinds[] = {ItemKind::icon};
constexpr ItemKind kAnyKinds[] = {ItemKind::menu,  ItemKind::submenu, ItemKind::item,
                                  ItemKind::check, ItemKind::icon,    ItemKind::predefined};

constexpr Kinds kContainers{kContainerKinds, "a menu or submenu"};
constexpr Kinds kMenus{kMenuKinds, "a menu"};
constexpr Kinds kTexted{kTextedKinds, "a submenu or an item with a text"};
constexpr Kinds kAccelerated{kAcceleratedKinds, "a plain, check or icon item"};
constexpr Kinds kChecks{kCheckKinds, "a check item"};
constexpr Kinds kIcons{kIconKinds, "an icon item"};
constexpr Kinds kAny{kAnyKinds, "a menu item"};

constexpr char kEnabledKey[] = "enabled";
constexpr char kCheckedKey[] = "checked";

// The body runs on the GTK thread; a caller on another thread waits for it.
template <Result (*Body)(const InvokeRequest&)>
void gtk_command(InvokeRequest&& request) {
  const auto main = request.app.core()->main;
  support::answer(request, main->call<Json>([&request]() -> Result { return Body(request); }));
}

// The page's node under `key`, of one of `kinds`.
NodeResult node_arg(const InvokeRequest& request, const PageMenus& menus, std::string_view key,
                    const Kinds& of) {
  auto rid = args::required_u64(request, key);
  if (!rid) return std::unexpected(rid.error());
  return menu::find_node(menus, *rid, of.kinds, of.wanted);
}

Json described_or_null(const std::shared_ptr<MenuNode>& node) {
  return node ? menu::describe(*node) : Json(nullptr);
}

// The command's menus and the node `rid`: the shape of most commands here.
template <class Then>
Result with_node(const InvokeRequest& request, const Kinds& of, Then then) {
  auto menus = menu::page_menus(request);
  if (!menus) return std::unexpected(menus.error());
  auto node = node_arg(request, *menus, "rid", of);
  if (!node) return std::unexpected(node.error());
  return then(*menus, **node);
}

Result new_node(const InvokeRequest& request) {
  auto kind_value = args::required_value(request, "kind");
  if (!kind_value) return std::unexpected(kind_value.error());
  auto kind = menu::read_kind(**kind_value);
  if (!kind) return std::unexpected(args::invalid_args(request, "kind", kind.error()));
  const Json* given = args::optional_value(request, "options");
  auto options = menu::read_item_options(*kind, given != nullptr ? *given : Json(nullptr));
  if (!options) return std::unexpected(args::invalid_args(request, "options", options.error()));
  auto menus = menu::page_menus(request);
  if (!menus) return std::unexpected(menus.error());
  auto node = menu::make_node(*menus, *options);
  if (!node) return std::unexpected(node.error());
  return menu::describe(**node);
}

std::expected<std::vector<std::shared_ptr<MenuNode>>, std::string> items_arg(
    const InvokeRequest& request, const PageMenus& menus) {
  auto value = args::required_value(request, "items");
  if (!value) return std::unexpected(value.error());
  auto rids = menu::read_rid_list(**value);
  if (!rids) return std::unexpected(args::invalid_args(request, "items", rids.error()));
  std::vector<std::shared_ptr<MenuNode>> items;
  for (std::uint64_t rid : *rids) {
    auto item = menu::find_node(menus, rid, kAny.kinds, kAny.wanted);
    if (!item) return std::unexpected(item.error());
    items.push_back(std::move(*item));
  }
  return items;
}

enum class Place : std::uint8_t { end, start, at };

template <Place Where>
Result add_items(const InvokeRequest& request) {
  return with_node(request, kContainers, [&](const PageMenus& menus, MenuNode& node) -> Result {
    auto items = items_arg(request, menus);
    if (!items) return std::unexpected(items.error());
    std::size_t position = Where == Place::start ? 0 : node.children().size();
    if constexpr (Where == Place::at) {
      auto at = args::required_u64(request, "position");
      if (!at) return std::unexpected(at.error());
      position = static_cast<std::size_t>(std::min<std::uint64_t>(*at, SIZE_MAX));
    }
    auto inserted = node.insert(position, *items);
    if (!inserted) return std::unexpected(inserted.error());
    return Json(nullptr);
  });
}

Result remove(const InvokeRequest& request) {
  return with_node(request, kContainers, [&](const PageMenus& menus, MenuNode& node) -> Result {
    auto item = node_arg(request, menus, "item", kAny);
    if (!item) return std::unexpected(item.error());
    if (!node.remove(**item))
      return std::unexpected("resource id " + std::to_string((*item)->rid()) +
                             " is not an item of menu " + std::to_string(node.rid()));
    return Json(nullptr);
  });
}

Result remove_at(const InvokeRequest& request) {
  return with_node(request, kContainers, [&](const PageMenus&, MenuNode& node) -> Result {
    auto position = args::required_u64(request, "position");
    if (!position) return std::unexpected(position.error());
    if (*position >= node.children().size()) return Json(nullptr);
    return described_or_null(node.remove_at(static_cast<std::size_t>(*position)));
  });
}

Result items(const InvokeRequest& request) {
  return with_node(request, kContainers, [](const PageMenus&, MenuNode& node) -> Result {
    Json list = Json::array();
    for (const auto& child : node.children()) list.push_back(menu::describe(*child));
    return list;
  });
}

Result get(const InvokeRequest& request) {
  return with_node(request, kContainers, [&](const PageMenus&, MenuNode& node) -> Result {
    auto id = args::required_text(request, "id");
    if (!id) return std::unexpected(id.error());
    return described_or_null(node.find(*id));
  });
}

// The window named by `label`, else the calling one, as its live core.
std::expected<std::shared_ptr<detail::WindowCore>, std::string> shown_in(
    const InvokeRequest& request) {
  auto window = support::target_window(request);
  if (!window) return std::unexpected(window.error());
  const auto& core = window->core();
  if (!core->alive || core->window == nullptr || core->webview == nullptr)
    return std::unexpected(detail::closed_error(*core));
  return core;
}

std::expected<std::optional<menu::PopupPoint>, std::string> popup_point(
    const InvokeRequest& request) {
  const Json* at = args::optional_value(request, "at");
  if (at == nullptr) return std::nullopt;
  const auto number = [at](const char* key) -> const Json* {
    const auto it = at->find(key);
    return it != at->end() && it->is_number() && std::isfinite(it->get<double>()) ? &*it : nullptr;
  };
  if (!at->is_object() || number("x") == nullptr || number("y") == nullptr)
    return std::unexpected(args::invalid_args(request, "at", "expected {x, y} in logical pixels"));
  return menu::PopupPoint{number("x")->get<double>(), number("y")->get<double>()};
}

Result popup(const InvokeRequest& request) {
  return with_node(request, kContainers, [&](const PageMenus&, MenuNode& node) -> Result {
    auto at = popup_point(request);
    if (!at) return std::unexpected(at.error());
    auto window = shown_in(request);
    if (!window) return std::unexpected(window.error());
    menu::popup_menu(node.shared_from_this(), (*window)->webview, *at);
    return Json(nullptr);
  });
}

Result set_as_window_menu(const InvokeRequest& request) {
  return with_node(request, kMenus, [&](const PageMenus&, MenuNode& node) -> Result {
    auto window = shown_in(request);
    if (!window) return std::unexpected(window.error());
    return described_or_null(
        menu::set_window_menu((*window)->window, (*window)->webview, node.shared_from_this()));
  });
}

Result set_as_app_menu(const InvokeRequest& request) {
  return with_node(request, kMenus, [&](const PageMenus&, MenuNode& node) -> Result {
    return described_or_null(menu::set_app_menu(request.app.core(), node.shared_from_this()));
  });
}

Result create_default(const InvokeRequest& request) {
  auto menus = menu::page_menus(request);
  if (!menus) return std::unexpected(menus.error());
  auto node = menu::make_node(
      *menus, menu::default_menu_options(request.app.context().config.product_name));
  if (!node) return std::unexpected(node.error());
  return menu::describe(**node);
}

// A value of the node `rid`.
template <const Kinds& Of, auto Get>
Result getter(const InvokeRequest& request) {
  return with_node(request, Of,
                   [](const PageMenus&, MenuNode& node) -> Result { return Json((node.*Get)()); });
}

// Sets a yes-or-no state of the node `rid` from the argument `Key`.
template <const Kinds& Of, const char* Key, void (MenuNode::*Set)(bool)>
Result flag_setter(const InvokeRequest& request) {
  return with_node(request, Of, [&](const PageMenus&, MenuNode& node) -> Result {
    auto flag = args::required_bool(request, Key);
    if (!flag) return std::unexpected(flag.error());
    (node.*Set)(*flag);
    return Json(nullptr);
  });
}

Result set_text(const InvokeRequest& request) {
  return with_node(request, kTexted, [&](const PageMenus&, MenuNode& node) -> Result {
    auto text = args::required_text(request, "text");
    if (!text) return std::unexpected(text.error());
    node.set_text(std::move(*text));
    return Json(nullptr);
  });
}

Result set_accelerator(const InvokeRequest& request) {
  return with_node(request, kAccelerated, [&](const PageMenus&, MenuNode& node) -> Result {
    auto text = args::optional_text(request, "accelerator");
    if (!text) return std::unexpected(text.error());
    std::optional<menu::Accelerator> accelerator;
    if (*text) {
      auto parsed = menu::parse_accelerator(**text);
      if (!parsed)
        return std::unexpected(args::invalid_args(request, "accelerator", parsed.error()));
      accelerator = *parsed;
    }
    node.set_accelerator(accelerator);
    return Json(nullptr);
  });
}

Result set_icon(const InvokeRequest& request) {
  return with_node(request, kIcons, [&](const PageMenus& menus, MenuNode& node) -> Result {
    const Json* given = args::optional_value(request, "icon");
    if (given == nullptr) {
      node.set_icon(std::nullopt);
      return Json(nullptr);
    }
    auto spec = menu::read_icon(*given);
    if (!spec) return std::unexpected(args::invalid_args(request, "icon", spec.error()));
    auto icon = menu::resolve_icon(menus, *spec);
    if (!icon) return std::unexpected(icon.error());
    node.set_icon(std::move(*icon));
    return Json(nullptr);
  });
}

// Menus of other platforms' application menu bars: nothing here to set.
Result platform_only(const InvokeRequest&) { return Json(nullptr); }

}  // namespace

CommandSet menu_set() {
  CommandSet set{.name = "menu", .commands = {}};
  set.commands.emplace("new", gtk_command<new_node>);
  set.commands.emplace("append", gtk_command<add_items<Place::end>>);
  set.commands.emplace("prepend", gtk_command<add_items<Place::start>>);
  set.commands.emplace("insert", gtk_command<add_items<Place::at>>);
  set.commands.emplace("remove", gtk_command<remove>);
  set.commands.emplace("remove_at", gtk_command<remove_at>);
  set.commands.emplace("items", gtk_command<items>);
  set.commands.emplace("get", gtk_command<get>);
  set.commands.emplace("popup", gtk_command<popup>);
  set.commands.emplace("create_default", gtk_command<create_default>);
  set.commands.emplace("set_as_app_menu", gtk_command<set_as_app_menu>);
  set.commands.emplace("set_as_window_menu", gtk_command<set_as_window_menu>);
  set.commands.emplace("text", gtk_command<getter<kTexted, &MenuNode::text>>);
  set.commands.emplace("set_text", gtk_command<set_text>);
  set.commands.emplace("is_enabled", gtk_command<getter<kTexted, &MenuNode::enabled>>);
  set.commands.emplace("set_enabled",
                       gtk_command<flag_setter<kTexted, kEnabledKey, &MenuNode::set_enabled>>);
  set.commands.emplace("set_accelerator", gtk_command<set_accelerator>);
  set.commands.emplace("set_as_windows_menu_for_nsapp", support::inline_command<platform_only>);
  set.commands.emplace("set_as_help_menu_for_nsapp", support::inline_command<platform_only>);
  set.commands.emplace("is_checked", gtk_command<getter<kChecks, &MenuNode::checked>>);
  set.commands.emplace("set_checked",
                       gtk_command<flag_setter<kChecks, kCheckedKey, &MenuNode::set_checked>>);
  set.commands.emplace("set_icon", gtk_command<set_icon>);
  return set;
}

}  // namespace fw::commands
