/*
 * Builds the context the test application starts with: fixed configuration and package data, two
 * embedded assets, a tiny icon and the access table. The table maps each allowed command name to
 * the same pair of entries, one for the app's own pages and one for a remote origin. Nothing is
 * read from outside, so a bad constant shows up at startup.
 */
#include "test_context.h"

#include <cstdio>
#include <cstdlib>

#include "testapp/embedded_assets.h"

namespace testapp {
namespace {

// A command added to handle_command needs its name here too. "test_unknown" is listed although
// handle_command returns false for it, so that path can be reached past the access table.
constexpr const char* kAllowed[] = {
    "test_echo", "test_sleep", "test_worker_window", "test_emit", "test_drag_state",
    "test_exit", "test_close", "test_missing_state", "test_url", "test_window_gone",
    "test_throw", "test_drop", "test_answer_twice", "test_unknown", "test_clear_data",
    "plugin:event|listen", "plugin:event|unlisten", "plugin:event|emit", "plugin:event|emit_to",
    "plugin:event|nosuch", "plugin:nosuch|thing",
};

// The patterns are constants, so one that doesn't compile is a programming error and ends the
// program instead of producing a table with a missing entry.
fw::url::UrlPattern must_compile(const char* text) {
  auto pattern = fw::url::UrlPattern::compile(text);
  if (!pattern) {
    std::fprintf(stderr, "testapp: bad pattern %s: %s\n", text, pattern.error().c_str());
    std::abort();
  }
  return std::move(*pattern);
}

// Both entries require the window label `main`; they differ only in where the page comes from.
std::vector<fw::acl::ResolvedEntry> entries() {
  std::vector<fw::acl::ResolvedEntry> list;
  list.push_back(fw::acl::ResolvedEntry{.scope_id = std::nullopt,
                                        .windows = {fw::url::Glob("main")},
                                        .webviews = {},
                                        .context = fw::acl::LocalContext{}});
  list.push_back(fw::acl::ResolvedEntry{
      .scope_id = std::nullopt,
      .windows = {fw::url::Glob("main")},
      .webviews = {},
      .context = fw::acl::RemoteContext{.pattern = must_compile("https://127.0.0.1")}});
  return list;
}

}  // namespace

fw::Context make_context() {
  fw::Context context;
  context.config = fw::AppConfig{.product_name = "framework-testapp",
                                 .version = "0.0.1",
                                 .identifier = "org.example.framework.testapp",
                                 .frontend_dist = "tests/tools/testapp",
                                 .icon_paths = {},
                                 .page_api = true};
  context.package = fw::PackageInfo{.name = "framework-testapp",
                                    .version = *fw::SemVer::parse("0.0.1"),
                                    .authors = "",
                                    .description = "test application of the framework",
                                    .build_name = "framework_testapp"};
  // The bytes are already Brotli-compressed, and the flag has to say so; plain.txt is stored as it
  // is.
  context.assets.add("/index.html", std::string(embedded::index_html_br), /*brotli=*/true);
  context.assets.add("/plain.txt", std::string(embedded::plain_txt));
  // A 2 x 2 icon: enough for the window icon path to run.
  context.default_icon = fw::Icon{.width = 2, .height = 2, .rgba = std::vector<std::uint8_t>(16, 0x80)};
  // Calls entries() anew for each name, so every command owns its own list.
  for (const char* command : kAllowed) context.access.allowed.emplace(command, entries());
  context.access.has_app_manifest = true;
  return context;
}

}  // namespace testapp
