// A menu or menu item as a page holds it: the model the page changes, and the GTK widgets that
// show it wherever it is shown (menu bars, popups, submenus of other menus). GTK thread only.
//
// One item may be shown in many places at once, and a GTK widget has one parent, so each place
// gets widgets of its own; the node keeps track of them and changes them all with the model.
// Widgets know their node only weakly: whichever goes first, nothing dangles.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "../rgba_image.h"
#include "accelerator.h"
#include "menu_options.h"

namespace fw::detail {
struct AppCore;
}  // namespace fw::detail

namespace fw::commands::menu {

// Where an item's activation is told: the page of the window that made it.
struct Origin {
  std::weak_ptr<detail::AppCore> app;
  std::string label;
};

// The event a page hears when one of its items is activated; the payload is the item's id.
inline constexpr std::string_view kMenuEvent = "fw://menu-event";

class MenuNode : public std::enable_shared_from_this<MenuNode> {
 public:
  // `options.items` is not read: children are inserted once they are nodes.
  MenuNode(const ItemOptions& options, std::optional<RgbaImage> icon, Origin origin);
  MenuNode(const MenuNode&) = delete;
  MenuNode& operator=(const MenuNode&) = delete;
  ~MenuNode();

  [[nodiscard]] ItemKind kind() const noexcept { return kind_; }
  [[nodiscard]] bool is_container() const noexcept {
    return kind_ == ItemKind::menu || kind_ == ItemKind::submenu;
  }
  [[nodiscard]] const std::string& id() const noexcept { return id_; }
  [[nodiscard]] std::uint64_t rid() const noexcept { return rid_; }
  // Called once the node is a resource; an item made without an id takes the rid's text.
  void set_rid(std::uint64_t rid);
  [[nodiscard]] bool closed() const noexcept { return closed_; }

  [[nodiscard]] const std::string& text() const noexcept { return text_; }
  void set_text(std::string text);
  [[nodiscard]] bool enabled() const noexcept { return enabled_; }
  void set_enabled(bool enabled);
  void set_accelerator(std::optional<Accelerator> accelerator);
  [[nodiscard]] bool checked() const noexcept { return checked_; }
  void set_checked(bool checked);
  void set_icon(std::optional<RgbaImage> icon);

  [[nodiscard]] const std::vector<std::shared_ptr<MenuNode>>& children() const noexcept {
    return children_;
  }
  // Inserts before `position` (at most the number of children).
  [[nodiscard]] std::expected<void, std::string> insert(
      std::size_t position, const std::vector<std::shared_ptr<MenuNode>>& items);
  // Removes the first place where `item` is a child; false when it is none.
  bool remove(const MenuNode& item);
  [[nodiscard]] std::shared_ptr<MenuNode> remove_at(std::size_t position);
  // The first item with `id` among the children and, depth first, their submenus'.
  [[nodiscard]] std::shared_ptr<MenuNode> find(std::string_view id) const;

  // A new menu bar or popup menu showing this menu's items, accelerators bound in `group`.
  [[nodiscard]] GtkWidget* make_shell(bool bar, GtkAccelGroup* group);

  // Takes the node out of every menu that holds it and away from every place it is shown.
  void close();

 private:
  [[nodiscard]] bool holds(const MenuNode& other) const;
  // The most submenu levels between this node and a menu that holds it, and below it; each
  // node is counted once in `seen`, however many places it has.
  using Counts = std::unordered_map<const MenuNode*, std::size_t>;
  [[nodiscard]] std::size_t levels_above(Counts& seen) const;
  [[nodiscard]] std::size_t levels_below(Counts& seen) const;
  // The menu items that showing this node's children takes, every place of every submenu's
  // items counted; and, for a node above `target`, the ways down from it to `target`.
  [[nodiscard]] std::size_t places_below(Counts& seen) const;
  [[nodiscard]] std::size_t paths_to(const MenuNode& target,
                                     const std::unordered_set<const MenuNode*>& above,
                                     Counts& seen) const;
  void collect_above(std::unordered_set<const MenuNode*>& above) const;
  [[nodiscard]] std::expected<void, std::string> check_places(
      const std::vector<std::shared_ptr<MenuNode>>& items) const;
  void drop_child(const MenuNode& child);
  void forget_parent(const MenuNode& parent);
  void refill_shells();
  void fill(GtkWidget* shell);
  [[nodiscard]] GtkWidget* make_item(GtkAccelGroup* group);
  [[nodiscard]] GtkWidget* make_plain_item();
  void track(GtkWidget* widget, bool shell);
  void bind_accelerator(GtkWidget* item, bool add);
  void show_icon(GtkWidget* item);
  void activated(GtkWidget* item);
  void emit_activation() const;

  friend void on_widget_destroyed(GtkWidget*, gpointer);
  friend void on_item_activated(GtkMenuItem*, gpointer);

  ItemKind kind_;
  std::string id_;
  std::uint64_t rid_ = 0;
  std::string text_;
  bool enabled_ = true;
  std::optional<Accelerator> accelerator_;
  bool checked_ = false;
  std::optional<RgbaImage> icon_;
  Predefined predefined_;
  Origin origin_;

  std::vector<std::shared_ptr<MenuNode>> children_;
  std::vector<std::weak_ptr<MenuNode>> parents_;  // once for each place it is a child
  std::vector<GtkWidget*> items_;                 // this node's menu items, wherever shown
  std::vector<GtkWidget*> shells_;                // menu shells that show this node's children
  bool syncing_ = false;                          // the node itself changes its check items
  bool closed_ = false;
};

}  // namespace fw::commands::menu
