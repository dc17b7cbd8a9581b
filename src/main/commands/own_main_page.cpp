#include "own_main_page.h"

#include <memory>

#include "../setup_app.h"
#include "framework/url/url.h"
#include "panel_host.h"

namespace orvik::shell {
namespace {

// The app's managed record of its main window. A label alone does not name it: once the
// main window is gone, another window could carry the label.
struct MainWindow {
  fw::Window window;
};

bool is_the_main_window(const fw::Window& window) {
  const fw::App app = window.app();
  if (!app.core()) return false;
  const auto main = app.state<MainWindow>();
  return main && main->window == window && window.label() == main_window_label;
}

}  // namespace

void remember_main_window(const fw::App& app, const fw::Window& window) {
  app.manage(std::make_shared<MainWindow>(MainWindow{window}));
}

bool is_own_main_page(const fw::Window& window) {
  const auto panel = parse_panel_address();
  if (!panel) return false;
  const auto current = window.url();
  if (!current) return false;
  const auto address = fw::url::Url::parse(*current);
  if (!address || !is_https_on_panel_host(*address, *panel)) return false;
  return is_the_main_window(window);
}

}  // namespace orvik::shell
