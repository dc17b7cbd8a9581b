/*
 * Checks how accelerator text is turned into a GDK key value and a modifier mask, and which
 * message comes back when the text is refused. Both tests feed a table of strings to
 * `parse_accelerator`, whose result holds either the parsed pair or an error string. The error
 * rows compare the whole message, so its wording is fixed too.
 */
#include "menu/accelerator.h"

#include <gtest/gtest.h>

#include <string>

namespace fm = fw::commands::menu;

namespace {

constexpr auto kCtrl = GDK_CONTROL_MASK;
constexpr auto kShift = GDK_SHIFT_MASK;
constexpr auto kAlt = GDK_MOD1_MASK;
constexpr auto kSuper = GDK_SUPER_MASK;

// Combining two GDK masks with `|` passes through int, and neither that nor a plain 0 converts
// back to the enum by itself.
GdkModifierType mods(int bits) { return static_cast<GdkModifierType>(bits); }

TEST(ParseAccelerator, ReadsModifiersAndOneKey) {
  struct Case {
    const char* text;
    guint key;
    GdkModifierType modifiers;
  };
  // A letter gives its lowercase key value, with Shift kept only in the mask. `CmdOrCtrl` means
  // Control here while `Cmd` alone means Super. In `Ctrl++` the second plus is the key itself.
  const Case cases[] = {
      {"CmdOrCtrl+Shift+K", GDK_KEY_k, mods(kCtrl | kShift)},
      {"commandorcontrol+k", GDK_KEY_k, mods(kCtrl)},
      {"Ctrl+Alt+Delete", GDK_KEY_Delete, mods(kCtrl | kAlt)},
      {"Shift+Option+3", GDK_KEY_3, mods(kShift | kAlt)},
      {"Super+Space", GDK_KEY_space, mods(kSuper)},
      {"Cmd+Q", GDK_KEY_q, mods(kSuper)},
      {"Meta+Enter", GDK_KEY_Return, mods(kSuper)},
      {"Alt+F4", GDK_KEY_F4, mods(kAlt)},
      {"F24", GDK_KEY_F24, mods(0)},
      {"Control+PageDown", GDK_KEY_Page_Down, mods(kCtrl)},
      {"Ctrl+ArrowUp", GDK_KEY_Up, mods(kCtrl)},
      {"Ctrl+Plus", GDK_KEY_plus, mods(kCtrl)},
      {"Ctrl++", GDK_KEY_plus, mods(kCtrl)},
      {"Ctrl+-", GDK_KEY_minus, mods(kCtrl)},
      {"Ctrl+,", GDK_KEY_comma, mods(kCtrl)},
      {"Ctrl+/", GDK_KEY_slash, mods(kCtrl)},
      {"Esc", GDK_KEY_Escape, mods(0)},
      {"a", GDK_KEY_a, mods(0)},
  };
  for (const Case& c : cases) {
    auto parsed = fm::parse_accelerator(c.text);
    ASSERT_TRUE(parsed) << c.text << ": " << parsed.error();
    EXPECT_EQ(parsed->key, c.key) << c.text;
    EXPECT_EQ(parsed->modifiers, c.modifiers) << c.text;
  }
}

TEST(ParseAccelerator, RefusesWhatNamesNoSingleKey) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The last piece must be a key and the ones before it modifiers, so `K+Ctrl` is refused for `K`.
  // Repeats are judged by meaning: `Control` after `CmdOrCtrl` counts as given twice.
  const Case cases[] = {
      {"", "invalid accelerator ``: no key"},
      {"Ctrl+", "invalid accelerator `Ctrl+`: no key"},
      {"Ctrl+Shift", "invalid accelerator `Ctrl+Shift`: unknown key `Shift`"},
      {"Hyper+K", "invalid accelerator `Hyper+K`: unknown modifier `Hyper`"},
      {"Ctrl+Ctrl+K", "invalid accelerator `Ctrl+Ctrl+K`: `Ctrl` given twice"},
      {"CmdOrCtrl+Control+K", "invalid accelerator `CmdOrCtrl+Control+K`: `Control` given twice"},
      {"Ctrl+KK", "invalid accelerator `Ctrl+KK`: unknown key `KK`"},
      {"Ctrl+F25", "invalid accelerator `Ctrl+F25`: unknown key `F25`"},
      {"Ctrl+F0", "invalid accelerator `Ctrl+F0`: unknown key `F0`"},
      {"Ctrl+é", "invalid accelerator `Ctrl+é`: unknown key `é`"},
      {"K+Ctrl", "invalid accelerator `K+Ctrl`: unknown modifier `K`"},
  };
  for (const Case& c : cases) {
    auto parsed = fm::parse_accelerator(c.text);
    ASSERT_FALSE(parsed) << c.text;
    EXPECT_EQ(parsed.error(), c.error);
  }
}

}  // namespace
