// Opens one window per label on the embedded stub page, built from the application's own
// context, and has each page invoke the given commands and report every outcome:
//
//   context-stub-window REPORT-URL CALLS-JSON LABEL...
//
// CALLS-JSON is an array of [name, command] pairs. Each window POSTs to REPORT-URL one
// {"window", "kind": "page", "href", "body", "api"} and then, per call, {"window", "name", "ok",
// "value" | "error"}, and last {"window", "kind": "done"}. The only own command answered is
// `tts_available` (true), standing in for the shell's; the window and app core sets are
// registered, the tray set is not, as in the shell.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "context/build_app_context.h"
#include "context/embedded_assets.h"
#include "framework/app/app_builder.h"
#include "framework/commands/core_sets.h"

namespace {

std::string page_script(const std::string& report_url, const fw::Json& calls, const std::string& label) {
  return "(() => {\n"
         "  const endpoint = " + fw::dump_json(report_url) + ";\n"
         "  const label = " + fw::dump_json(label) + ";\n"
         "  const calls = " + fw::dump_json(calls) + ";\n"
         R"js(
  // The stub page's origin is the asset scheme: the report cannot be read back, only sent.
  const report = (data) => fetch(endpoint, {method: 'POST', mode: 'no-cors', keepalive: true,
      body: JSON.stringify(Object.assign({window: label}, data))}).catch(() => {});
  const api = () => window.__NATIVE__;
  async function call(name, command) {
    try {
      const value = await api().core.invoke(command, {});
      await report({name, ok: true, value: value === undefined ? null : value});
    } catch (error) {
      await report({name, ok: false, error: String(error && error.message !== undefined ? error.message : error)});
    }
  }
  window.addEventListener('DOMContentLoaded', async () => {
    await report({kind: 'page', href: location.href, body: document.body ? document.body.innerHTML : null,
                  api: typeof api()});
    for (const [name, command] of calls) await call(name, command);
    await report({kind: 'done'});
  });
})();
)js";
}

bool answer_own_command(fw::InvokeRequest&& request) {
  if (request.command != "tts_available") return false;
  request.responder.resolve(true);
  return true;
}

int run(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s REPORT-URL CALLS-JSON LABEL...\n", argv[0]);
    return 2;
  }
  const std::string report_url = argv[1];
  const auto calls = fw::parse_json(argv[2]);
  if (!calls || !calls->is_array()) {
    std::fprintf(stderr, "CALLS-JSON is not a JSON array\n");
    return 2;
  }
  const std::vector<std::string> labels(argv + 3, argv + argc);

  fw::AppBuilder builder;
  builder.invoke_handler(answer_own_command)
      .command_set(fw::commands::window_set())
      .command_set(fw::commands::app_set())
      .setup([report_url, calls = *calls, labels](fw::App& app) -> std::expected<void, std::string> {
        for (const std::string& label : labels) {
          fw::WindowOptions options{.label = label, .address = fw::EmbeddedPage{}, .title = label};
          options.init_scripts.push_back(page_script(report_url, calls, label));
          if (auto window = app.build_window(std::move(options)); !window) return std::unexpected(window.error());
        }
        return {};
      });
  auto app = std::move(builder).build(orvik::context::build_app_context(orvik::context::make_embedded_assets()));
  if (!app) {
    std::fprintf(stderr, "cannot build the app: %s\n", app.error().c_str());
    return 1;
  }
  std::move(*app).run();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "context-stub-window: %s\n", error.what());
    return 1;
  }
}
