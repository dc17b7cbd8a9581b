// A small application on the framework, for the framework's end-to-end tests and benchmark.
//
//   testapp [--window LABEL ADDRESS]... [--init-script JS]... [--no-drag-drop] [--bare-echo]
//
// ADDRESS is an address (https, or a whole "app://HOST/PATH"), or "app:PATH" for the embedded
// page at PATH. Without --window it opens
// one window `main` on https://127.0.0.1/framework/page.html. --init-script adds a script to
// every window; --no-drag-drop switches the framework's drag-and-drop handling off;
// --bare-echo adds a plain WebKit script message handler "bareecho" that answers its message
// unchanged, to compare the channel against.
//
// Commands (allowed for the label `main` only, see test_context.cpp): test_echo (answers its
// arguments), test_sleep {ms} (a task that sleeps on a worker, answers {start, end}),
// test_worker_window {title} (window operations from a worker), test_emit {event, payload,
// target?} (a native emit from a worker), test_drag_state, test_exit {code}, test_close,
// test_missing_state, test_url, test_window_gone {label}, test_clear_data, test_throw, test_drop,
// test_answer_twice. Prints "testapp: ready" once set up and "testapp: heard EVENT PAYLOAD"
// for the native listener of "test-ping".
#include <cstdio>
#include <string>
#include <vector>

#include "framework/app/app_builder.h"
#include "framework/app/event_set.h"
#include "test_commands.h"
#include "test_context.h"

namespace {

struct WindowSpec {
  std::string label;
  std::string address;
};

struct Options {
  std::vector<WindowSpec> windows;
  std::vector<std::string> init_scripts;
  bool drag_drop = true;
  bool bare_echo = false;
};

std::expected<Options, std::string> parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--window" && i + 2 < argc) {
      options.windows.push_back({argv[i + 1], argv[i + 2]});
      i += 2;
    } else if (arg == "--init-script" && i + 1 < argc) {
      options.init_scripts.emplace_back(argv[++i]);
    } else if (arg == "--no-drag-drop") {
      options.drag_drop = false;
    } else if (arg == "--bare-echo") {
      options.bare_echo = true;
    } else {
      return std::unexpected("unknown or incomplete argument: " + arg);
    }
  }
  if (options.windows.empty()) options.windows.push_back({"main", "https://127.0.0.1/framework/page.html"});
  return options;
}

std::expected<fw::WindowAddress, std::string> address_of(const std::string& text) {
  if (text.starts_with("app:") && !text.starts_with("app://")) return fw::EmbeddedPage{text.substr(4)};
  auto parsed = fw::url::Url::parse(text);
  if (!parsed) return std::unexpected("not an address: " + text);
  return *parsed;
}

gboolean echo_unchanged(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                        gpointer) {
  webkit_script_message_reply_return_value(reply, value);
  return TRUE;
}

void add_bare_echo(WebKitWebView* view) {
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, "bareecho", nullptr);
  g_signal_connect(manager, "script-message-with-reply-received::bareecho", G_CALLBACK(echo_unchanged),
                   nullptr);
}

std::expected<void, std::string> open_windows(fw::App& app, const Options& options) {
  for (const WindowSpec& spec : options.windows) {
    auto address = address_of(spec.address);
    if (!address) return std::unexpected(address.error());
    fw::WindowOptions window{.label = spec.label, .address = std::move(*address), .title = spec.label};
    window.drag_drop = options.drag_drop;
    window.init_scripts = options.init_scripts;
    auto built = app.build_window(std::move(window));
    if (!built) return std::unexpected(built.error());
    if (options.bare_echo) {
      if (auto added = built->with_webview(add_bare_echo); !added) return std::unexpected(added.error());
    }
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  auto options = parse_options(argc, argv);
  if (!options) {
    std::fprintf(stderr, "testapp: %s\n", options.error().c_str());
    return 2;
  }
  fw::AppBuilder builder;
  builder.invoke_handler(testapp::handle_command)
      .command_set(fw::commands::event_set())
      .setup([options = *options](fw::App& app) -> std::expected<void, std::string> {
        app.listen("test-ping", [](const fw::Json& payload) {
          std::printf("testapp: heard test-ping %s\n", fw::dump_json(payload).c_str());
          std::fflush(stdout);
        });
        if (auto opened = open_windows(app, options); !opened) return opened;
        std::printf("testapp: ready\n");
        std::fflush(stdout);
        return {};
      });
  auto app = std::move(builder).build(testapp::make_context());
  if (!app) {
    std::fprintf(stderr, "testapp: %s\n", app.error().c_str());
    return 1;
  }
  std::move(*app).run();
}
