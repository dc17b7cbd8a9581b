/*
 * Builds the options tree of a menu with three submenus as plain data; no widget or resource comes
 * of it until nodes are made from the tree.
 */
#include "default_menu.h"

#include <initializer_list>
#include <utility>

namespace fw::commands::menu {
namespace {

ChildSpec predefined(Predefined item) {
  ItemOptions options;
  options.kind = ItemKind::predefined;
  options.predefined = item;
  // Set here because the options skip the JSON reader, which would otherwise fill in an empty
  // text.
  options.text = std::string(predefined_text(item));
  return std::make_shared<const ItemOptions>(std::move(options));
}

ChildSpec submenu(std::string text, std::initializer_list<Predefined> items) {
  ItemOptions options;
  options.kind = ItemKind::submenu;
  options.text = std::move(text);
  for (Predefined item : items) options.items.push_back(predefined(item));
  return std::make_shared<const ItemOptions>(std::move(options));
}

}  // namespace

ItemOptions default_menu_options(std::string_view app_name) {
  using enum Predefined;
  ItemOptions menu;
  menu.kind = ItemKind::menu;
  // The name is shown as it is: an "&" in it is no mnemonic.
  std::string name;
  // "R&D" becomes "R&&D", which mnemonic_text later turns back into "R&D"; a single "&" would mark
  // the D instead.
  for (char c : app_name) name += c == '&' ? std::string("&&") : std::string(1, c);
  menu.items = {
      submenu(std::move(name), {about, separator, hide, separator, quit}),
      submenu("&Edit", {undo, redo, separator, cut, copy, paste, separator, select_all}),
      submenu("&Window", {minimize, maximize, separator, close_window}),
  };
  return menu;
}

}  // namespace fw::commands::menu
