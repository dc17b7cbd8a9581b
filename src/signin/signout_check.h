// The signed-out-elsewhere check: a newer signed-out-at marker than this process has seen means
// the user signed out in some shell; the main window then forgets its web data and goes back to
// the start address, where the panel shows its sign-in wall.
#pragma once

#include <string>
#include <string_view>

#include "framework/app/window.h"
#include "framework/url/url.h"

namespace orvik::shell {

// What the check asks of the main window; the window system's errors count only as failure.
class SignoutWindow {
 public:
  virtual ~SignoutWindow() = default;
  // Clears every kind of website data of the window's web view, not awaited; errors ignored.
  virtual void clear_browsing_data() = 0;
  // True when the navigation request was accepted.
  [[nodiscard]] virtual bool navigate(const fw::url::Url& address) = 0;
  // True when the window still answers a question for its current address.
  [[nodiscard]] virtual bool answers_address() = 0;
};

// Reads the marker of the sign-in directory the environment names now (no lock). When it is
// newer than LAST_SEEN_SIGNED_OUT_AT: takes it as seen, logs, clears the window and sends it
// to `start_address`. Returns whether to keep watching: false once the window is gone or that
// navigation was refused.
[[nodiscard]] bool check_signed_out_elsewhere(SignoutWindow& window, std::string_view start_address);

// The same on a framework window.
[[nodiscard]] bool check_signed_out_elsewhere(const fw::Window& window,
                                              std::string_view start_address);

}  // namespace orvik::shell
