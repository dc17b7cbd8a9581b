/*
 * Checks how JSON options from a page become menu item options, and how the default menu is put
 * together. The helpers `read` and `refusal` parse JSON text for a given item kind and return the
 * options or the error message, so the tests can compare plain values. Nested items are followed
 * through their shared pointers. The rest covers kind names, lists of resource ids and the change
 * from ampersand to GTK mnemonics.
 */
#include "menu/menu_options.h"

#include <gtest/gtest.h>

#include <string>

#include "menu/default_menu.h"

namespace fm = fw::commands::menu;
using fw::Json;

namespace {

// GoogleTest's fatal assertions need a function that returns void, so this uses EXPECT and falls
// back to default options. A refused input is then reported here, and the caller's checks run on
// defaults.
fm::ItemOptions read(fm::ItemKind kind, const char* text) {
  auto options = fm::read_item_options(kind, Json::parse(text));
  EXPECT_TRUE(options) << text << ": " << options.error();
  return options ? *options : fm::ItemOptions{};
}

std::string refusal(fm::ItemKind kind, const char* text) {
  auto options = fm::read_item_options(kind, Json::parse(text));
  EXPECT_FALSE(options) << text;
  // If the input is accepted against expectation, the empty string returned here also fails to
  // match the message the caller expects.
  return options ? std::string() : options.error();
}

TEST(MenuKinds, ReadTheNamesPagesUse) {
  // Each kind is turned into its name and read back, so the two functions have to agree on the
  // spelling.
  for (auto kind : {fm::ItemKind::menu, fm::ItemKind::submenu, fm::ItemKind::item,
                    fm::ItemKind::check, fm::ItemKind::icon, fm::ItemKind::predefined}) {
    auto read = fm::read_kind(Json(std::string(fm::kind_name(kind))));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, kind);
  }
  EXPECT_EQ(fm::read_kind(Json("menuitem")).error(),
            "unknown kind `menuitem`: expected Menu, Submenu, MenuItem, Check, Icon or Predefined");
  EXPECT_EQ(fm::read_kind(Json(3)).error(), "invalid type: number, expected a string");
}

TEST(ItemOptions, TakeWhatEachKindUsesWithDefaults) {
  // JSON `null` stands for no options given, which leaves an item enabled, with empty text and no
  // id or accelerator.
  const auto plain = read(fm::ItemKind::item, "null");
  EXPECT_FALSE(plain.id);
  EXPECT_EQ(plain.text, "");
  EXPECT_TRUE(plain.enabled);
  EXPECT_FALSE(plain.accelerator);

  // The key `unknown` is there to show that unrecognised keys are passed over and do not cause an
  // error.
  const auto check = read(fm::ItemKind::check,
                          R"({"id": "wrap", "text": "&Wrap", "enabled": false, "checked": true,
                              "accelerator": "Ctrl+W", "unknown": 1})");
  EXPECT_EQ(check.id, "wrap");
  EXPECT_EQ(check.text, "&Wrap");
  EXPECT_FALSE(check.enabled);
  EXPECT_TRUE(check.checked);
  ASSERT_TRUE(check.accelerator);
  // The GDK key macros are plain int constants, so the cast avoids a comparison of signed with
  // unsigned.
  EXPECT_EQ(check.accelerator->key, static_cast<guint>(GDK_KEY_w));

  // A plain item has no checked state to take; a menu no text.
  EXPECT_FALSE(read(fm::ItemKind::item, R"({"checked": true})").checked);
  EXPECT_EQ(read(fm::ItemKind::menu, R"({"text": "ignored"})").text, "");

  // An icon is either pixel data or the id of an image resource, held in one variant. One pixel
  // takes four bytes, so a 1 by 1 image needs exactly the four values given.
  const auto icon =
      read(fm::ItemKind::icon, R"({"icon": {"rgba": [1, 2, 3, 4], "width": 1, "height": 1}})");
  ASSERT_TRUE(icon.icon);
  EXPECT_EQ(std::get<fw::commands::RgbaImage>(*icon.icon).rgba,
            (std::vector<std::uint8_t>{1, 2, 3, 4}));
  const auto by_rid = read(fm::ItemKind::icon, R"({"icon": 7})");
  EXPECT_EQ(std::get<std::uint64_t>(*by_rid.icon), 7u);

  const auto copy = read(fm::ItemKind::predefined, R"({"item": "Copy"})");
  // A predefined item brings its own label, mnemonic included, when no text is given; the `Quit`
  // row shows that a given text replaces it.
  EXPECT_EQ(copy.predefined, fm::Predefined::copy);
  EXPECT_EQ(copy.text, "&Copy");
  EXPECT_EQ(read(fm::ItemKind::predefined, R"({"item": "Quit", "text": "&Leave"})").text, "&Leave");
}

TEST(ItemOptions, ReadChildrenByIdOrByNestedOptions) {
  // A number refers to an existing item and an object describes a new one, and both may stand in
  // the same list in order. Nested objects are read the same way again, here down to a check item
  // inside the submenu.
  const auto menu = read(fm::ItemKind::menu,
                         R"({"items": [3, {"kind": "Submenu", "text": "&File",
                                           "items": [{"kind": "Check", "id": "c"}]}]})");
  ASSERT_EQ(menu.items.size(), 2u);
  EXPECT_EQ(std::get<std::uint64_t>(menu.items[0]), 3u);
  const auto& file = *std::get<std::shared_ptr<const fm::ItemOptions>>(menu.items[1]);
  EXPECT_EQ(file.kind, fm::ItemKind::submenu);
  ASSERT_EQ(file.items.size(), 1u);
  EXPECT_EQ(std::get<std::shared_ptr<const fm::ItemOptions>>(file.items[0])->id, "c");
}

TEST(ItemOptions, NameTheKeyAtFault) {
  struct Case {
    fm::ItemKind kind;
    const char* options;
    const char* error;
  };
  // Messages start with the key at fault. Three bytes are too few for one pixel, and 256 is one
  // above the byte range. For a fault inside a nested item the inner key is named alone: the row
  // with `"checked": "no"` reports `checked` and not `items`. A predefined item is the one kind
  // here for which `null` is refused, since it needs `item`.
  const Case cases[] = {
      {fm::ItemKind::item, "[]", "invalid type: array, expected an object"},
      {fm::ItemKind::item, R"({"text": 5})", "`text`: invalid type: number, expected a string"},
      {fm::ItemKind::item, R"({"id": ""})", "`id`: must not be empty"},
      {fm::ItemKind::submenu, R"({"enabled": "yes"})",
       "`enabled`: invalid type: string, expected a boolean"},
      {fm::ItemKind::check, R"({"checked": 1})",
       "`checked`: invalid type: number, expected a boolean"},
      {fm::ItemKind::item, R"({"accelerator": "Ctrl+"})",
       "`accelerator`: invalid accelerator `Ctrl+`: no key"},
      {fm::ItemKind::icon, R"({"icon": "x.png"})",
       "`icon`: invalid type: string, expected an image resource id or {rgba, width, height}"},
      {fm::ItemKind::icon, R"({"icon": {"rgba": [1, 2, 3], "width": 1, "height": 1}})",
       "`icon`: the RGBA data does not hold 1 x 1 pixels"},
      {fm::ItemKind::icon, R"({"icon": {"rgba": [256, 0, 0, 0], "width": 1, "height": 1}})",
       "`icon`: `rgba` must be a sequence of bytes (0 to 255)"},
      {fm::ItemKind::menu, R"({"items": 3})",
       "`items`: invalid type: number, expected a list of items"},
      {fm::ItemKind::menu, R"({"items": [-1]})",
       "`items`: invalid type: number, expected a resource id or an object with a `kind`"},
      {fm::ItemKind::menu, R"({"items": [{"text": "x"}]})", "`items`: an item without a `kind`"},
      {fm::ItemKind::menu, R"({"items": [{"kind": "Menu"}]})",
       "`items`: a menu cannot be an item; use a submenu"},
      {fm::ItemKind::submenu, R"({"items": [{"kind": "Check", "checked": "no"}]})",
       "`checked`: invalid type: string, expected a boolean"},
      {fm::ItemKind::predefined, "null", "`item`: missing"},
      {fm::ItemKind::predefined, R"({"item": "Print"})", "`item`: unknown predefined item `Print`"},
      {fm::ItemKind::predefined, R"({"item": "Services"})",
       "`item`: the predefined item `Services` is not available on this platform"},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal(c.kind, c.options), c.error) << c.options;
}

TEST(RidList, TakesOneIdOrAList) {
  // A number built from an int and one parsed from text must read alike, and a single id comes
  // back as a list of one.
  for (const Json& one : {Json(4), Json::parse("4")}) {
    auto read = fm::read_rid_list(one);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, (std::vector<std::uint64_t>{4}));
  }
  auto list = fm::read_rid_list(Json::parse("[1, 2]"));
  ASSERT_TRUE(list) << list.error();
  EXPECT_EQ(*list, (std::vector<std::uint64_t>{1, 2}));
  // Negative numbers and digits in a string are refused, and one wrong element refuses the whole
  // list.
  EXPECT_FALSE(fm::read_rid_list(Json(-4)));
  EXPECT_FALSE(fm::read_rid_list(Json::parse("[1, \"2\"]")));
  EXPECT_FALSE(fm::read_rid_list(Json("1")));
}

TEST(MnemonicText, TurnsAmpersandsIntoGtkMnemonics) {
  struct Case {
    const char* page;
    const char* gtk;
  };
  // GTK marks a mnemonic with an underscore, so a literal underscore has to be doubled. A double
  // ampersand stands for one literal ampersand, and one at the end has no letter to mark and
  // stays. In `&&&x` the first two give `&` and the third marks the x, which makes `&_x`.
  for (const Case& c :
       {Case{"&File", "_File"}, Case{"Save &As", "Save _As"}, Case{"R&&D", "R&D"},
        Case{"snake_case", "snake__case"}, Case{"end&", "end&"}, Case{"", ""}, Case{"&&&x", "&_x"}})
    EXPECT_EQ(fm::mnemonic_text(c.page), c.gtk) << c.page;
}

TEST(DefaultMenu, HoldsTheAppEditAndWindowMenus) {
  const auto menu = fm::default_menu_options("R&D Tool");
  ASSERT_EQ(menu.items.size(), 3u);
  // `std::get` throws if an entry is a resource id, so this also requires the default menu to be
  // made of nested options.
  auto submenu = [&](std::size_t i) {
    return std::get<std::shared_ptr<const fm::ItemOptions>>(menu.items[i]);
  };
  // The ampersand is doubled so that it is not taken for a mnemonic; `R&&D` in the table above
  // turns back into `R&D`.
  EXPECT_EQ(submenu(0)->text, "R&&D Tool");  // the name shows as it is
  EXPECT_EQ(submenu(1)->text, "&Edit");
  // Reduces a submenu to the list of its predefined items, so that content, order and separators
  // are compared at once.
  auto items_of = [](const fm::ItemOptions& options) {
    std::vector<fm::Predefined> items;
    for (const auto& child : options.items)
      items.push_back(std::get<std::shared_ptr<const fm::ItemOptions>>(child)->predefined);
    return items;
  };
  using enum fm::Predefined;
  EXPECT_EQ(items_of(*submenu(0)),
            (std::vector<fm::Predefined>{about, separator, hide, separator, quit}));
  EXPECT_EQ(items_of(*submenu(1)), (std::vector<fm::Predefined>{undo, redo, separator, cut, copy,
                                                                paste, separator, select_all}));
  EXPECT_EQ(items_of(*submenu(2)),
            (std::vector<fm::Predefined>{minimize, maximize, separator, close_window}));
}

}  // namespace
