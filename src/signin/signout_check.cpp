#include "signout_check.h"

#include <cstdint>

#include "last_seen_signed_out_at.h"
#include "signed_out_marker.h"
#include "signin_dir.h"
#include "signin_log.h"

namespace orvik::shell {
namespace {

class FrameworkSignoutWindow final : public SignoutWindow {
 public:
  explicit FrameworkSignoutWindow(const fw::Window& window) noexcept : window_(window) {}

  void clear_browsing_data() override {
    [[maybe_unused]] const auto cleared = window_.clear_all_browsing_data();
  }
  bool navigate(const fw::url::Url& address) override { return window_.navigate(address).has_value(); }
  bool answers_address() override { return window_.url().has_value(); }

 private:
  const fw::Window& window_;
};

// NOTE: a plain load, then an exchange: two checks that meet (watcher and focus hook) may both
// answer the same marker, which only clears and navigates twice; the stored value ends as the
// marker either way.
bool take_newer_marker(std::int64_t marker) noexcept {
  if (marker <= signin::LAST_SEEN_SIGNED_OUT_AT.load()) return false;
  signin::LAST_SEEN_SIGNED_OUT_AT.exchange(marker);
  return true;
}

}  // namespace

bool check_signed_out_elsewhere(SignoutWindow& window, std::string_view start_address) {
  if (take_newer_marker(signin::read_signed_out_at(signin::signin_dir()))) {
    signin::signin_log("signed out elsewhere: clearing this app's cookies and showing the sign-in wall");
    window.clear_browsing_data();
    if (const auto start = fw::url::Url::parse(start_address)) return window.navigate(*start);
  }
  return window.answers_address();
}

bool check_signed_out_elsewhere(const fw::Window& window, std::string_view start_address) {
  FrameworkSignoutWindow target(window);
  return check_signed_out_elsewhere(target, start_address);
}

}  // namespace orvik::shell
