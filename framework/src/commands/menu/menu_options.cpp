/*
 * Reads the JSON options of menus and items into ItemOptions, and maps kinds and predefined items
 * to their names and texts. read_item_options picks the keys to read by kind; for nested items it
 * goes through read_child, which calls it again for each object. The first error ends the whole
 * read and comes back as text for the page. Resource ids are only read here, not looked up.
 * mnemonic_text stands apart and turns label text into GTK's form.
 */
#include "menu_options.h"

#include <array>
#include <utility>

namespace fw::commands::menu {
namespace {

// `name` is the spelling used in JSON, read by read_kind and written by describe; `phrase` goes
// into error sentences.
struct KindNames {
  ItemKind kind;
  std::string_view name;
  std::string_view phrase;
};
constexpr std::array<KindNames, 6> kKinds{{
    {ItemKind::menu, "Menu", "a menu"},
    {ItemKind::submenu, "Submenu", "a submenu"},
    {ItemKind::item, "MenuItem", "a plain item"},
    {ItemKind::check, "Check", "a check item"},
    {ItemKind::icon, "Icon", "an icon item"},
    {ItemKind::predefined, "Predefined", "a predefined item"},
}};

// `text` is the label used when the options give none; its "&" marks the mnemonic and passes
// through mnemonic_text before GTK sees it.
struct PredefinedNames {
  Predefined item;
  std::string_view name;
  std::string_view text;
};
constexpr std::array<PredefinedNames, 14> kPredefined{{
    {Predefined::separator, "Separator", ""},
    {Predefined::copy, "Copy", "&Copy"},
    {Predefined::cut, "Cut", "Cu&t"},
    {Predefined::paste, "Paste", "&Paste"},
    {Predefined::select_all, "SelectAll", "Select &All"},
    {Predefined::undo, "Undo", "&Undo"},
    {Predefined::redo, "Redo", "&Redo"},
    {Predefined::minimize, "Minimize", "Mi&nimize"},
    {Predefined::maximize, "Maximize", "Ma&ximize"},
    {Predefined::fullscreen, "Fullscreen", "&Full Screen"},
    {Predefined::hide, "Hide", "&Hide"},
    {Predefined::close_window, "CloseWindow", "&Close Window"},
    {Predefined::quit, "Quit", "&Quit"},
    {Predefined::about, "About", "&About"},
}};
// Items of other platforms' application menus, which GTK has nothing for.
constexpr std::array<std::string_view, 5> kElsewhere{"Services", "HideOthers", "ShowAll",
                                                     "BringAllToFront", "Window"};

// A whole number from 0 up, however the JSON value holds it.
std::optional<std::uint64_t> whole_number(const Json& value) {
  // Tested first because a value above the signed 64-bit range would not survive the signed read
  // below. Negative numbers and fractions, even 3.0, give no result.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  return std::nullopt;
}

std::string type_error(std::string_view key, const Json& value, std::string_view expected) {
  return "`" + std::string(key) + "`: invalid type: " + std::string(json_kind(value)) +
         ", expected " + std::string(expected);
}

// The value under `key`, or nullptr when it is absent or null.
const Json* member(const Json& options, std::string_view key) {
  // The pointer leads into `options` and is valid only as long as that value is kept unchanged.
  const auto it = options.find(key);
  return it == options.end() || it->is_null() ? nullptr : &*it;
}

std::expected<void, std::string> read_text(const Json& options, std::string_view key,
                                           std::string& into) {
  // An absent or null key leaves `into` as it was, so the default in ItemOptions stands.
  if (const Json* value = member(options, key)) {
    if (!value->is_string()) return std::unexpected(type_error(key, *value, "a string"));
    into = value->get<std::string>();
  }
  return {};
}

std::expected<void, std::string> read_flag(const Json& options, std::string_view key, bool& into) {
  if (const Json* value = member(options, key)) {
    if (!value->is_boolean()) return std::unexpected(type_error(key, *value, "a boolean"));
    into = value->get<bool>();
  }
  return {};
}

std::expected<std::uint64_t, std::string> read_rid(const Json& value, std::string_view key) {
  if (auto rid = whole_number(value)) return *rid;
  return std::unexpected(type_error(key, value, "a resource id"));
}

std::expected<void, std::string> read_common(const Json& options, ItemOptions& read) {
  std::string id;
  if (auto done = read_text(options, "id", id); !done) return done;
  // Tells an absent id from an empty one: the first leaves read.id unset, and the node later takes
  // its rid's text; the second is an error.
  if (member(options, "id") != nullptr) {
    if (id.empty()) return std::unexpected(std::string("`id`: must not be empty"));
    read.id = std::move(id);
  }
  if (auto done = read_text(options, "text", read.text); !done) return done;
  return read_flag(options, "enabled", read.enabled);
}

std::expected<void, std::string> read_accelerator(const Json& options, ItemOptions& read) {
  const Json* value = member(options, "accelerator");
  if (value == nullptr) return {};
  if (!value->is_string()) return std::unexpected(type_error("accelerator", *value, "a string"));
  // The parser's message is passed on behind the key, so the page sees which option was wrong.
  auto accelerator = parse_accelerator(value->get_ref<const std::string&>());
  if (!accelerator) return std::unexpected("`accelerator`: " + accelerator.error());
  read.accelerator = *accelerator;
  return {};
}

std::expected<void, std::string> read_children(const Json& options, ItemOptions& read) {
  const Json* list = member(options, "items");
  if (list == nullptr) return {};
  if (!list->is_array()) return std::unexpected(type_error("items", *list, "a list of items"));
  for (const Json& item : *list) {
    // Closes the recursion: an object with `items` of its own comes back here through
    // read_item_options. One bad item fails the list, and the children read so far are dropped.
    auto child = read_child(item);
    if (!child) return std::unexpected(child.error());
    read.items.push_back(std::move(*child));
  }
  return {};
}

std::expected<void, std::string> read_kind_options(const Json& options, ItemOptions& read) {
  switch (read.kind) {
    case ItemKind::menu:
      return read_children(options, read);
    case ItemKind::submenu:
      if (auto done = read_common(options, read); !done) return done;
      return read_children(options, read);
    case ItemKind::item:
    case ItemKind::check:
    case ItemKind::icon:
      if (auto done = read_common(options, read); !done) return done;
      if (auto done = read_accelerator(options, read); !done) return done;
      // Only a check item has `checked` read and only an icon item `icon`; on other kinds these
      // keys are passed over without an error.
      if (read.kind == ItemKind::check) return read_flag(options, "checked", read.checked);
      if (read.kind == ItemKind::icon) {
        if (const Json* icon = member(options, "icon")) {
          auto spec = read_icon(*icon);
          if (!spec) return std::unexpected("`icon`: " + spec.error());
          read.icon = std::move(*spec);
        }
      }
      return {};
    case ItemKind::predefined: {
      // Uses find rather than member, so a null `item` is reported as an invalid type and not as
      // missing.
      const auto it = options.find("item");
      if (it == options.end()) return std::unexpected(std::string("`item`: missing"));
      auto item = read_predefined(*it);
      if (!item) return std::unexpected("`item`: " + item.error());
      read.predefined = *item;
      if (auto done = read_common(options, read); !done) return done;
      // Comes after read_common, so a text from the page wins. An empty text counts as none given:
      // `Copy` with "" is shown as "&Copy", while a separator's own text is empty anyway.
      if (read.text.empty()) read.text = predefined_text(read.predefined);
      return {};
    }
  }
  return {};
}

}  // namespace

std::string_view kind_name(ItemKind kind) noexcept {
  for (const KindNames& entry : kKinds)
    if (entry.kind == kind) return entry.name;
  // Reached only for a kind that has no row in the table.
  return "MenuItem";
}

std::string_view kind_phrase(ItemKind kind) noexcept {
  for (const KindNames& entry : kKinds)
    if (entry.kind == kind) return entry.phrase;
  return "an item";
}

std::expected<ItemKind, std::string> read_kind(const Json& value) {
  if (value.is_string()) {
    // The match is exact, so "menu" in lower case is an unknown kind.
    for (const KindNames& entry : kKinds)
      if (value.get_ref<const std::string&>() == entry.name) return entry.kind;
    return std::unexpected("unknown kind `" + value.get<std::string>() +
                           "`: expected Menu, Submenu, MenuItem, Check, Icon or Predefined");
  }
  return std::unexpected("invalid type: " + std::string(json_kind(value)) + ", expected a string");
}

std::expected<Predefined, std::string> read_predefined(const Json& value) {
  if (!value.is_string())
    return std::unexpected("invalid type: " + std::string(json_kind(value)) +
                           ", expected a string");
  const auto& name = value.get_ref<const std::string&>();
  for (const PredefinedNames& entry : kPredefined)
    if (name == entry.name) return entry.item;
  // A name known from elsewhere gets a message of its own, so the page can tell it from a misspelt
  // one.
  for (std::string_view elsewhere : kElsewhere)
    if (name == elsewhere)
      return std::unexpected("the predefined item `" + name +
                             "` is not available on this platform");
  return std::unexpected("unknown predefined item `" + name + "`");
}

std::string_view predefined_text(Predefined item) noexcept {
  for (const PredefinedNames& entry : kPredefined)
    if (entry.item == item) return entry.text;
  return "";
}

std::expected<IconSpec, std::string> read_icon(const Json& value) {
  // A bare number is taken as an image resource id; whether such an image exists shows only in
  // resolve_icon.
  if (auto rid = whole_number(value)) return IconSpec(*rid);
  if (!value.is_object())
    return std::unexpected("invalid type: " + std::string(json_kind(value)) +
                           ", expected an image resource id or {rgba, width, height}");
  const auto rgba = value.find("rgba");
  const auto width = value.find("width");
  const auto height = value.find("height");
  // All three keys must be there, with whole numbers for the sizes. The dereferences in the
  // image_from_rgba call below rely on this check.
  if (rgba == value.end() || !rgba->is_array() || width == value.end() || !whole_number(*width) ||
      height == value.end() || !whole_number(*height))
    return std::unexpected(std::string("expected an image resource id or {rgba, width, height}"));
  std::vector<std::uint8_t> bytes;
  bytes.reserve(rgba->size());
  for (const Json& byte : *rgba) {
    const auto number = whole_number(byte);
    // Refuses 256, -1 and 1.5 instead of letting the cast below cut them to some other byte.
    if (!number || *number > 255)
      return std::unexpected(std::string("`rgba` must be a sequence of bytes (0 to 255)"));
    bytes.push_back(static_cast<std::uint8_t>(*number));
  }
  auto image = image_from_rgba(std::move(bytes), *whole_number(*width), *whole_number(*height));
  if (!image) return std::unexpected(image.error());
  return IconSpec(std::move(*image));
}

std::expected<ItemOptions, std::string> read_item_options(ItemKind kind, const Json& options) {
  ItemOptions read;
  read.kind = kind;
  // Null options mean all defaults, except that a predefined item has to say which one it is.
  if (options.is_null()) {
    if (kind == ItemKind::predefined) return std::unexpected(std::string("`item`: missing"));
    return read;
  }
  if (!options.is_object())
    return std::unexpected("invalid type: " + std::string(json_kind(options)) +
                           ", expected an object");
  if (auto done = read_kind_options(options, read); !done) return std::unexpected(done.error());
  return read;
}

std::expected<ChildSpec, std::string> read_child(const Json& value) {
  // A number refers to a node made earlier; find_node checks that it exists when the menu is made.
  if (auto rid = whole_number(value)) return ChildSpec(*rid);
  if (!value.is_object())
    return std::unexpected(type_error("items", value, "a resource id or an object with a `kind`"));
  const auto kind_value = value.find("kind");
  if (kind_value == value.end())
    return std::unexpected(std::string("`items`: an item without a `kind`"));
  auto kind = read_kind(*kind_value);
  if (!kind) return std::unexpected("`items`: " + kind.error());
  // read_kind accepts "Menu", which is right for the outermost object only, so it is refused here.
  // insert refuses a menu given by id in the same way.
  if (*kind == ItemKind::menu)
    return std::unexpected(std::string("`items`: a menu cannot be an item; use a submenu"));
  // The object that carries `kind` also carries the item's options, so the whole value is read
  // again.
  auto options = read_item_options(*kind, value);
  if (!options) return std::unexpected(options.error());
  return ChildSpec(std::make_shared<const ItemOptions>(std::move(*options)));
}

std::expected<std::vector<std::uint64_t>, std::string> read_rid_list(const Json& value) {
  std::vector<std::uint64_t> rids;
  // A single id is taken as a list of one. An empty array gives an empty list, and one entry that
  // is not an id fails them all.
  if (auto rid = whole_number(value)) {
    rids.push_back(*rid);
    return rids;
  }
  if (!value.is_array())
    return std::unexpected("invalid type: " + std::string(json_kind(value)) +
                           ", expected a resource id or a list of them");
  for (const Json& item : value) {
    auto rid = read_rid(item, "items");
    if (!rid) return std::unexpected(rid.error());
    rids.push_back(*rid);
  }
  return rids;
}

// Rewrites "&" mnemonics as GTK's "_" ones: "Save && E&xit_now" becomes "Save & E_xit__now".
std::string mnemonic_text(std::string_view text) {
  std::string gtk;
  // Only a first guess at the size; the string grows when more underscores have to be doubled.
  gtk.reserve(text.size() + 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '_') {
      // GTK would take a single underscore as a mnemonic mark, and two show as one.
      gtk += "__";
    } else if (c == '&' && i + 1 < text.size() && text[i + 1] == '&') {
      gtk += '&';
      // Skips the second "&" of the pair, which would otherwise be read as a mark for the next
      // character: "&&a" has to give "&a", not "&_a".
      ++i;
    } else if (c == '&' && i + 1 < text.size()) {
      gtk += '_';
    } else {
      // Also takes an "&" at the very end, which has no character to mark and is shown as it is.
      gtk += c;
    }
  }
  return gtk;
}

}  // namespace fw::commands::menu
