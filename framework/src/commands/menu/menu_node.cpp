/*
 * Keeps a graph of menu nodes and the GTK widgets that show it in step. Nodes hold their children
 * strongly and their parents weakly, and the checks in insert keep the graph free of cycles, which
 * the recursive walks rely on. make_shell fills a shell with items from make_item, which calls
 * make_shell again for a submenu. Setters change the model and then each tracked widget, while a
 * change of children rebuilds the shells. An activation comes back through the signal handler and
 * ends in a predefined action or an event to the page.
 */
#include "menu_node.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>

#include "../../app/app_core.h"
#include "../../app/events.h"
#include "framework/glib/gref.h"
#include "framework/glib/gunique.h"
#include "predefined_action.h"

namespace fw::commands::menu {

namespace {

// The label and image keys are set on icon items only, whose label sits inside a box and is not
// the item's direct child.
constexpr const char* kLabelKey = "fw-menu-label";
constexpr const char* kImageKey = "fw-menu-image";
constexpr const char* kAccelKey = "fw-menu-accel";  // the item's or shell's group, not owned
constexpr int kIconSize = 16;
// GTK builds, searches and tears down nested menus recursively: a chain of a few thousand
// submenus overflows the stack, so nesting stops well before that.
constexpr std::size_t kMaxLevels = 64;
// Each place an item is shown in is a GTK widget of its own, and an item may be in many
// submenus, each in many places: the widgets one menu would need are bounded.
constexpr std::size_t kMaxPlaces = 10000;

using WeakNode = std::weak_ptr<MenuNode>;

// Each signal connection owns its own heap-allocated weak pointer; GLib calls this when the
// connection goes away, so nothing else may delete it.
void free_weak_node(gpointer data, GClosure*) { delete static_cast<WeakNode*>(data); }

GtkAccelGroup* accel_group_of(GtkWidget* widget) {
  return static_cast<GtkAccelGroup*>(g_object_get_data(G_OBJECT(widget), kAccelKey));
}

GtkLabel* label_of(GtkWidget* item) {
  // The stored label wins, then a label that is the direct child. An item with neither gives
  // nullptr, and set_text passes over it.
  if (auto* label = g_object_get_data(G_OBJECT(item), kLabelKey)) return GTK_LABEL(label);
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(item));
  return child != nullptr && GTK_IS_LABEL(child) ? GTK_LABEL(child) : nullptr;
}

glib::GRef<GdkPixbuf> pixbuf_of(const RgbaImage& image) {
  // g_bytes_new copies the pixels, so the pixbuf stays valid after the image is replaced. A row is
  // width * 4 bytes: 8 bits for each of four channels, without padding.
  glib::GUnique<GBytes> bytes(g_bytes_new(image.rgba.data(), image.rgba.size()));
  auto full = glib::GRef<GdkPixbuf>::adopt(gdk_pixbuf_new_from_bytes(
      bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(image.width),
      static_cast<int>(image.height), static_cast<int>(image.width * 4)));
  if (!full || (image.width <= kIconSize && image.height <= kIconSize)) return full;
  // A menu shows icons at its own small size, keeping their proportions.
  const double scale = static_cast<double>(kIconSize) / std::max(image.width, image.height);
  // A 64 by 32 image has scale 0.25 and becomes 16 by 8. A 64 by 2 one would get height 0.5, cut
  // to 0, so the lower bound of 1 keeps the size valid.
  const int width = std::max(1, static_cast<int>(image.width * scale));
  const int height = std::max(1, static_cast<int>(image.height * scale));
  return glib::GRef<GdkPixbuf>::adopt(
      gdk_pixbuf_scale_simple(full.get(), width, height, GDK_INTERP_BILINEAR));
}

std::string places_refusal(std::uint64_t menu) {
  return "menu " + std::to_string(menu) + " would hold more than " + std::to_string(kMaxPlaces) +
         " items";
}

// Destroying a widget runs on_widget_destroyed, which erases from the node's lists, so loops that
// destroy walk a copy. They also ask contains before each step, since one destroyed widget may
// have taken a later one with it.
template <class T>
std::vector<T> copy_of(const std::vector<T>& list) {
  return list;
}

bool contains(const std::vector<GtkWidget*>& list, GtkWidget* widget) {
  return std::ranges::find(list, widget) != list.end();
}

}  // namespace

// The lists hold raw pointers, and this handler is what keeps them from outliving their widgets.
// It is not told which list the widget is in, so it tries both.
void on_widget_destroyed(GtkWidget* widget, gpointer data) {
  if (auto node = static_cast<WeakNode*>(data)->lock()) {
    std::erase(node->items_, widget);
    std::erase(node->shells_, widget);
  }
}

void on_item_activated(GtkMenuItem* item, gpointer data) {
  if (auto node = static_cast<WeakNode*>(data)->lock()) node->activated(GTK_WIDGET(item));
}

MenuNode::MenuNode(const ItemOptions& options, std::optional<RgbaImage> icon, Origin origin)
    : kind_(options.kind),
      id_(options.id.value_or(std::string())),
      text_(options.text),
      enabled_(options.enabled),
      accelerator_(options.accelerator),
      checked_(options.checked),
      icon_(std::move(icon)),
      predefined_(options.predefined),
      origin_(std::move(origin)) {}

// Widgets left at this point belong to windows that are going away with the app; their
// handlers hold the node weakly and find it gone.
MenuNode::~MenuNode() = default;

void MenuNode::set_rid(std::uint64_t rid) {
  rid_ = rid;
  // A node with rid 7 and no id of its own gets the id "7"; an id from the options stays.
  if (id_.empty()) id_ = std::to_string(rid);
}

void MenuNode::set_text(std::string text) {
  text_ = std::move(text);
  // text_ keeps the "&" form the page gave; only the widgets get GTK's "_" form.
  const std::string shown = mnemonic_text(text_);
  for (GtkWidget* item : items_)
    if (GtkLabel* label = label_of(item)) gtk_label_set_text_with_mnemonic(label, shown.c_str());
}

void MenuNode::set_enabled(bool enabled) {
  enabled_ = enabled;
  for (GtkWidget* item : items_) gtk_widget_set_sensitive(item, enabled);
}

void MenuNode::set_accelerator(std::optional<Accelerator> accelerator) {
  // bind_accelerator reads accelerator_, so the old binding has to go before the field changes;
  // afterwards its key would be lost and the old shortcut would stay bound.
  for (GtkWidget* item : items_) bind_accelerator(item, false);
  accelerator_ = accelerator;
  for (GtkWidget* item : items_) bind_accelerator(item, true);
}

// While syncing_ is set, activated returns at once. Without it each widget changed here would call
// back into this method and send the page an event.
void MenuNode::set_checked(bool checked) {
  checked_ = checked;
  syncing_ = true;  // GTK activates a check item whose state is set
  for (GtkWidget* item : items_) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), checked);
  syncing_ = false;
}

void MenuNode::set_icon(std::optional<RgbaImage> icon) {
  icon_ = std::move(icon);
  for (GtkWidget* item : items_) show_icon(item);
}

// A node counts as holding itself, so insert refuses both a menu put into itself and one put below
// its own descendant.
bool MenuNode::holds(const MenuNode& other) const {
  if (this == &other) return true;
  return std::ranges::any_of(children_,
                             [&other](const auto& child) { return child->holds(other); });
}

// Takes the longest chain upwards: a submenu placed directly in a menu and also two submenus
// further down answers 3. `seen` stores each result, so a node reached by many routes is worked
// out once.
std::size_t MenuNode::levels_above(Counts& seen) const {
  if (const auto known = seen.find(this); known != seen.end()) return known->second;
  std::size_t levels = 0;
  for (const WeakNode& weak : parents_)
    if (auto parent = weak.lock()) levels = std::max(levels, 1 + parent->levels_above(seen));
  return seen[this] = levels;
}

std::size_t MenuNode::levels_below(Counts& seen) const {
  if (const auto known = seen.find(this); known != seen.end()) return known->second;
  std::size_t levels = 0;
  for (const auto& child : children_) levels = std::max(levels, 1 + child->levels_below(seen));
  return seen[this] = levels;
}

std::size_t MenuNode::places_below(Counts& seen) const {
  if (const auto known = seen.find(this); known != seen.end()) return known->second;
  std::size_t places = 0;
  // A submenu with 3 plain items, placed twice in this menu, adds 1 + 3 for each place, so 8.
  for (const auto& child : children_) places += 1 + child->places_below(seen);
  return seen[this] = places;
}

// Counts routes, not nodes: a target that is a child twice gives 2. `above` must hold all
// ancestors of the target; it keeps the walk out of branches that cannot lead there.
std::size_t MenuNode::paths_to(const MenuNode& target,
                               const std::unordered_set<const MenuNode*>& above,
                               Counts& seen) const {
  if (this == &target) return 1;
  if (const auto known = seen.find(this); known != seen.end()) return known->second;
  std::size_t paths = 0;
  for (const auto& child : children_)
    if (child.get() == &target || above.contains(child.get()))
      paths += child->paths_to(target, above, seen);
  return seen[this] = paths;
}

void MenuNode::collect_above(std::unordered_set<const MenuNode*>& above) const {
  // A parent is followed only when newly added to the set, so shared ancestors are walked once.
  for (const WeakNode& weak : parents_)
    if (auto parent = weak.lock(); parent && above.insert(parent.get()).second)
      parent->collect_above(above);
}

// Every menu that would show `items` here stays within the bound of places.
std::expected<void, std::string> MenuNode::check_places(
    const std::vector<std::shared_ptr<MenuNode>>& items) const {
  // One memo serves the new items and the menus above alike, which holds because no children
  // change during the check.
  Counts places;
  std::size_t added = 0;
  // What a single place of this menu would gain: each item itself plus all that it shows below.
  for (const auto& item : items) added += 1 + item->places_below(places);
  std::unordered_set<const MenuNode*> above;
  collect_above(above);
  Counts paths;
  auto within = [&](const MenuNode& top) {
    // A top menu with 100 places that reaches this one by 2 paths gains 2 * 3 for three plain
    // items, so 106 is compared with the bound.
    return top.places_below(places) + top.paths_to(*this, above, paths) * added <= kMaxPlaces;
  };
  // Without live ancestors this menu is the top itself, and paths_to gives 1.
  if (above.empty() && !within(*this)) return std::unexpected(places_refusal(rid_));
  for (const MenuNode* node : above) {
    // Checking the topmost menus is enough, since their count includes that of any menu below
    // them. A node whose parents have all expired counts as topmost.
    const bool top =
        std::ranges::all_of(node->parents_, [](const WeakNode& weak) { return weak.expired(); });
    if (top && !within(*node)) return std::unexpected(places_refusal(node->rid_));
  }
  return {};
}

std::expected<void, std::string> MenuNode::insert(
    std::size_t position, const std::vector<std::shared_ptr<MenuNode>>& items) {
  // A position equal to the number of children is valid and appends. All checks come before the
  // first change, so a refused insert leaves the graph and the widgets as they were.
  if (position > children_.size())
    return std::unexpected("position " + std::to_string(position) + " is beyond the " +
                           std::to_string(children_.size()) + " items of menu " +
                           std::to_string(rid_));
  for (const auto& item : items) {
    if (item->kind() == ItemKind::menu)
      return std::unexpected("resource id " + std::to_string(item->rid()) +
                             " is a menu, which cannot be an item; use a submenu");
    if (item->holds(*this))
      return std::unexpected("resource id " + std::to_string(item->rid()) + " holds menu " +
                             std::to_string(rid_) + " and cannot be its item");
  }
  Counts above_seen;
  Counts below_seen;
  const std::size_t above = levels_above(above_seen);
  for (const auto& item : items) {
    // The 1 is the step from this menu to the item. With this menu 2 levels below its top and an
    // item that has 1 level below it, the sum is 2 + 1 + 1 = 4.
    if (above + 1 + item->levels_below(below_seen) > kMaxLevels)
      return std::unexpected("resource id " + std::to_string(item->rid()) +
                             " would nest menus more than " + std::to_string(kMaxLevels) +
                             " levels deep");
  }
  if (auto bounded = check_places(items); !bounded) return bounded;
  // An item listed twice gets two parent entries, matching its two places in children_.
  for (const auto& item : items) item->parents_.push_back(weak_from_this());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(position), items.begin(),
                   items.end());
  refill_shells();
  return {};
}

bool MenuNode::remove(const MenuNode& item) {
  const auto it =
      std::ranges::find_if(children_, [&item](const auto& child) { return child.get() == &item; });
  if (it == children_.end()) return false;
  // children_ may hold the last reference, so this copy keeps the node alive through the erase and
  // the call after it.
  const auto keep = *it;
  children_.erase(it);
  keep->forget_parent(*this);
  refill_shells();
  return true;
}

std::shared_ptr<MenuNode> MenuNode::remove_at(std::size_t position) {
  if (position >= children_.size()) return nullptr;
  auto removed = children_[position];
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(position));
  removed->forget_parent(*this);
  refill_shells();
  return removed;
}

std::shared_ptr<MenuNode> MenuNode::find(std::string_view id) const {
  for (const auto& child : children_) {
    if (child->id() == id) return child;
    if (auto found = child->find(id)) return found;
  }
  return nullptr;
}

// Unlike remove, this drops all places of the child at once. close calls it once per parent entry,
// so for a child placed twice the second call finds nothing and skips the refill.
void MenuNode::drop_child(const MenuNode& child) {
  const auto before = children_.size();
  std::erase_if(children_, [&child](const auto& held) { return held.get() == &child; });
  if (children_.size() != before) refill_shells();
}

void MenuNode::forget_parent(const MenuNode& parent) {
  // Erases a single entry, so a menu that still shows this node in another place stays its parent.
  // An expired entry locks to null and never matches.
  const auto it = std::ranges::find_if(
      parents_, [&parent](const WeakNode& weak) { return weak.lock().get() == &parent; });
  if (it != parents_.end()) parents_.erase(it);
}

void MenuNode::close() {
  if (closed_) return;
  // Set before the teardown, so a second close does nothing and activations arriving meanwhile are
  // ignored.
  closed_ = true;
  const auto self = shared_from_this();  // a parent may hold the last other reference
  for (const WeakNode& weak : std::exchange(parents_, {}))
    if (auto parent = weak.lock()) parent->drop_child(*this);
  // The parents' refills have already destroyed the items in their shells; this takes any that are
  // left. Destroying a submenu's item also destroys the shell attached to it, hence the contains
  // check for shells below.
  for (GtkWidget* item : copy_of(items_))
    if (contains(items_, item)) gtk_widget_destroy(item);
  for (GtkWidget* shell : copy_of(shells_))
    if (contains(shells_, shell)) gtk_widget_destroy(shell);
  // The children stay resources of their own; only this menu lets go of them.
  for (const auto& child : std::exchange(children_, {})) child->forget_parent(*this);
}

GtkWidget* MenuNode::make_shell(bool bar, GtkAccelGroup* group) {
  GtkWidget* shell = bar ? gtk_menu_bar_new() : gtk_menu_new();
  // Stored without a reference, so the caller must keep the group alive as long as the shell. It
  // has to be set before fill, which reads it back from the shell, also on each later refill.
  g_object_set_data(G_OBJECT(shell), kAccelKey, group);
  track(shell, true);
  fill(shell);
  return shell;
}

void MenuNode::refill_shells() {
  for (GtkWidget* shell : copy_of(shells_))
    if (contains(shells_, shell)) fill(shell);
}

void MenuNode::fill(GtkWidget* shell) {
  // GTK returns a fresh list, so destroying the children does not disturb the walk; g_list_free
  // frees the list only.
  GList* old = gtk_container_get_children(GTK_CONTAINER(shell));
  for (GList* it = old; it != nullptr; it = it->next) gtk_widget_destroy(GTK_WIDGET(it->data));
  g_list_free(old);
  GtkAccelGroup* group = accel_group_of(shell);
  for (const auto& child : children_) {
    GtkWidget* item = child->make_item(group);
    gtk_menu_shell_append(GTK_MENU_SHELL(shell), item);
    gtk_widget_show_all(item);
  }
}

void MenuNode::track(GtkWidget* widget, bool shell) {
  (shell ? shells_ : items_).push_back(widget);
  // weak_from_this gives a usable pointer only when a shared_ptr already owns the node, as
  // make_shared sees to.
  g_signal_connect_data(widget, "destroy", G_CALLBACK(on_widget_destroyed),
                        new WeakNode(weak_from_this()), free_weak_node, GConnectFlags{});
}

GtkWidget* MenuNode::make_plain_item() {
  const std::string shown = mnemonic_text(text_);
  switch (kind_) {
    case ItemKind::check: {
      GtkWidget* item = gtk_check_menu_item_new_with_mnemonic(shown.c_str());
      // The state is set before make_item connects "activate", so building a checked item sends no
      // event.
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), checked_);
      return item;
    }
    case ItemKind::icon: {
      // An image beside the label: GTK 3's own image item is deprecated.
      GtkWidget* item = gtk_menu_item_new();
      GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
      GtkWidget* image = gtk_image_new();
      GtkWidget* label = gtk_accel_label_new("");
      gtk_label_set_text_with_mnemonic(GTK_LABEL(label), shown.c_str());
      // The label is nested in a box, so it has to be told which widget its mnemonic activates,
      // and below which widget's accelerator it shows.
      gtk_label_set_mnemonic_widget(GTK_LABEL(label), item);
      gtk_label_set_xalign(GTK_LABEL(label), 0);
      gtk_accel_label_set_accel_widget(GTK_ACCEL_LABEL(label), item);
      gtk_box_pack_start(GTK_BOX(box), image, FALSE, FALSE, 0);
      gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
      gtk_container_add(GTK_CONTAINER(item), box);
      // No reference is taken: both widgets are inside the item and go with it.
      g_object_set_data(G_OBJECT(item), kLabelKey, label);
      g_object_set_data(G_OBJECT(item), kImageKey, image);
      return item;
    }
    case ItemKind::predefined:
      if (predefined_ == Predefined::separator) return gtk_separator_menu_item_new();
      return gtk_menu_item_new_with_mnemonic(shown.c_str());
    default:
      return gtk_menu_item_new_with_mnemonic(shown.c_str());
  }
}

GtkWidget* MenuNode::make_item(GtkAccelGroup* group) {
  GtkWidget* item = make_plain_item();
  // Must precede bind_accelerator, which takes the group from the item.
  g_object_set_data(G_OBJECT(item), kAccelKey, group);
  gtk_widget_set_sensitive(item, enabled_);
  bind_accelerator(item, true);
  if (kind_ == ItemKind::icon) show_icon(item);
  track(item, false);
  if (kind_ == ItemKind::submenu) {
    // The nested shell uses the same group, so shortcuts of submenu items work from the outer
    // menu's group. This is the recursion that the limit on levels bounds.
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), make_shell(false, group));
  }
  g_signal_connect_data(item, "activate", G_CALLBACK(on_item_activated),
                        new WeakNode(weak_from_this()), free_weak_node, GConnectFlags{});
  return item;
}

void MenuNode::bind_accelerator(GtkWidget* item, bool add) {
  GtkAccelGroup* group = accel_group_of(item);
  // A shell made with a null group shows its items without shortcuts.
  if (!accelerator_ || group == nullptr) return;
  if (add) {
    gtk_widget_add_accelerator(item, "activate", group, accelerator_->key, accelerator_->modifiers,
                               GTK_ACCEL_VISIBLE);
  } else {
    gtk_widget_remove_accelerator(item, group, accelerator_->key, accelerator_->modifiers);
  }
}

void MenuNode::show_icon(GtkWidget* item) {
  auto* image = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(item), kImageKey));
  // Items of other kinds have no stored image, so set_icon changes only the model for them.
  if (image == nullptr) return;
  if (!icon_) return gtk_image_clear(GTK_IMAGE(image));
  auto pixbuf = pixbuf_of(*icon_);
  gtk_image_set_from_pixbuf(GTK_IMAGE(image), pixbuf.get());
}

void MenuNode::activated(GtkWidget* item) {
  if (syncing_ || closed_) return;
  switch (kind_) {
    case ItemKind::menu:
    case ItemKind::submenu:
      return;  // opening a submenu activates its item
    case ItemKind::predefined:
      // Returns without emitting: the page hears no menu event for predefined items.
      return run_predefined(predefined_, item, origin_.app);
    // The node is updated before the page is told. The activations this causes in the item's other
    // places stop at the syncing_ check, so one click gives one event.
    case ItemKind::check:
      // GTK has flipped this item already; the node and its other places follow it.
      set_checked(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item)) != FALSE);
      break;
    default:
      break;
  }
  emit_activation();
}

void MenuNode::emit_activation() const {
  // With the app gone there is nobody to tell, and the activation is dropped.
  auto app = origin_.app.lock();
  if (!app) return;
  static_cast<void>(detail::emit_event(app, origin_.label, std::string(kMenuEvent), Json(id_)));
}

}  // namespace fw::commands::menu
