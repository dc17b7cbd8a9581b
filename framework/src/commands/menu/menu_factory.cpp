/*
 * Turns parsed options into a tree of MenuNode resources owned by the calling page, and finds such
 * nodes again by resource id. A command gets its PageMenus from page_menus first and passes it to
 * the other functions. Nodes are made children first, and their ids are gathered on the way so
 * that a failure can undo them.
 */
#include "menu_factory.h"

#include <algorithm>
#include <vector>

#include "../../app/app_core.h"
#include "framework/app/args.h"

namespace fw::commands::menu {
namespace {

std::string rid_text(std::uint64_t rid) { return "resource id " + std::to_string(rid); }

// Closing a node changes widgets, so it runs on the GTK thread, whichever thread closes it.
ResourceTable::Closer closer_for(const std::shared_ptr<MenuNode>& node,
                                 const std::shared_ptr<detail::MainThread>& main) {
  // Held weakly, so the closer alone keeps no node alive; a node already gone needs no closing.
  return [weak = std::weak_ptr<MenuNode>(node), main] {
    auto held = weak.lock();
    if (!held) return;
    if (main->is_current()) return held->close();
    // The posted task holds the node strongly, so it lives until the GTK thread has closed it.
    static_cast<void>(main->post([held] { held->close(); }));
  };
}

std::expected<std::shared_ptr<MenuNode>, std::string> make_nodes(const PageMenus& menus,
                                                                 const ItemOptions& options,
                                                                 std::vector<std::uint64_t>& made) {
  // Resolved before the children are made, so a bad icon fails before this node or anything under
  // it exists.
  std::optional<RgbaImage> icon;
  if (options.icon) {
    auto resolved = resolve_icon(menus, *options.icon);
    if (!resolved) return std::unexpected(resolved.error());
    icon = std::move(*resolved);
  }
  std::vector<std::shared_ptr<MenuNode>> children;
  for (const ChildSpec& child : options.items) {
    static constexpr ItemKind kItems[] = {ItemKind::submenu, ItemKind::item,       ItemKind::check,
                                          ItemKind::icon,    ItemKind::predefined, ItemKind::menu};
    // A child given by id is an existing node and never enters `made`, so a failure does not close
    // it. Menus pass the kind check here because insert refuses them with a clearer message.
    auto node = std::holds_alternative<std::uint64_t>(child)
                    ? find_node(menus, std::get<std::uint64_t>(child), kItems, "a menu item")
                    : make_nodes(menus, *std::get<std::shared_ptr<const ItemOptions>>(child), made);
    if (!node) return std::unexpected(node.error());
    children.push_back(std::move(*node));
  }
  auto node = std::make_shared<MenuNode>(options, std::move(icon), menus.origin);
  const auto& [table, owner] = menus.resources;
  // The id comes from the table, and insert names it in its errors, so both steps precede the
  // insert. Being in `made` by then, a node whose insert is refused is closed too.
  node->set_rid(table->add(owner, node, closer_for(node, menus.main)));
  made.push_back(node->rid());
  if (auto inserted = node->insert(0, children); !inserted)
    return std::unexpected(inserted.error());
  return node;
}

}  // namespace

std::expected<PageMenus, std::string> page_menus(const InvokeRequest& request) {
  auto window = args::calling_window(request);
  if (!window) return std::unexpected(window.error());
  auto resources = support::page_resources(request);
  if (!resources) return std::unexpected(resources.error());
  return PageMenus{*resources, Origin{request.app.core(), window->label()},
                   request.app.core()->main};
}

std::expected<std::shared_ptr<MenuNode>, std::string> make_node(const PageMenus& menus,
                                                                const ItemOptions& options) {
  std::vector<std::uint64_t> made;
  auto node = make_nodes(menus, options, made);
  if (!node) {
    // With items [submenu A holding x, unknown id 99], `made` is x, A when 99 fails, and both are
    // closed.
    for (std::uint64_t rid : made) menus.resources.table->close(menus.resources.owner, rid);
  }
  return node;
}

std::expected<std::shared_ptr<MenuNode>, std::string> find_node(const PageMenus& menus,
                                                                std::uint64_t rid,
                                                                std::span<const ItemKind> kinds,
                                                                std::string_view wanted) {
  auto node = menus.resources.table->get<MenuNode>(menus.resources.owner, rid);
  if (!node) return std::unexpected(rid_text(rid) + " is not a menu or menu item");
  // A check item 7 looked up where a menu is wanted gives "resource id 7 is a check item, not a
  // menu", with `wanted` as the last words.
  if (std::ranges::find(kinds, node->kind()) == kinds.end())
    return std::unexpected(rid_text(rid) + " is " + std::string(kind_phrase(node->kind())) +
                           ", not " + std::string(wanted));
  return node;
}

std::expected<RgbaImage, std::string> resolve_icon(const PageMenus& menus, const IconSpec& icon) {
  // Either way the caller gets a copy, so a node's icon does not change or vanish with the image
  // resource.
  if (const auto* image = std::get_if<RgbaImage>(&icon)) return *image;
  const std::uint64_t rid = std::get<std::uint64_t>(icon);
  if (auto image = menus.resources.table->get<RgbaImage>(menus.resources.owner, rid)) return *image;
  return std::unexpected(rid_text(rid) + " is not an image");
}

Json describe(const MenuNode& node) {
  return Json{
      {"rid", node.rid()}, {"id", node.id()}, {"kind", std::string(kind_name(node.kind()))}};
}

}  // namespace fw::commands::menu
