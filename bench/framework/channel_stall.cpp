// A framework application that watches its own GTK thread, for the page channel's large-request
// benchmark (bench/framework/channel_stall.py).
//
//   bench_channel_stall ADDRESS
//
// Opens one window `main` on ADDRESS. A 1 ms timer on the GTK thread keeps the longest gap
// between two of its runs: the longest time the thread was held by something else. Commands
// (allowed for `main` on https://127.0.0.1): bench_size {data} answers the size of `data` (a
// string's bytes or an array's length); bench_probe {reset} answers {stall_ms, peak_rss_mib,
// rss_mib} and, with reset true, starts a new measurement (the kernel's peak RSS included).
// A plain WebKit script message handler "benchnoop" answers null to anything: what WebKit
// itself costs the GTK thread for a message, before the framework sees it.
#include <glib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "framework/app/app_builder.h"
#include "framework/app/args.h"
#include "framework/glib/gref.h"

namespace {

using Clock = std::chrono::steady_clock;

// GTK thread only.
struct StallProbe {
  Clock::time_point last = Clock::now();
  Clock::duration longest{};

  void reset() {
    last = Clock::now();
    longest = {};
  }
  static gboolean tick(gpointer self) {
    auto& probe = *static_cast<StallProbe*>(self);
    const auto now = Clock::now();
    if (now - probe.last > probe.longest) probe.longest = now - probe.last;
    probe.last = now;
    return G_SOURCE_CONTINUE;
  }
};

// VmHWM or VmRSS of this process, in MiB.
double status_mib(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with(field + ":")) return std::strtod(line.c_str() + field.size() + 1, nullptr) / 1024.0;
  return -1;
}

void reset_peak_rss() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

fw::Json probe_figures(const StallProbe& probe) {
  const double stall_ms = std::chrono::duration<double, std::milli>(probe.longest).count();
  return fw::Json{{"stall_ms", stall_ms}, {"peak_rss_mib", status_mib("VmHWM")}, {"rss_mib", status_mib("VmRSS")}};
}

bool handle(StallProbe& probe, fw::InvokeRequest&& request) {
  if (request.command == "bench_size") {
    const auto data = request.args.find("data");
    if (data == request.args.end()) return request.responder.reject("no data"), true;
    const std::size_t size = data->is_string() ? data->get_ref<const std::string&>().size() : data->size();
    request.responder.resolve(fw::Json{{"bytes", size}});
    return true;
  }
  if (request.command == "bench_probe") {
    auto reset = fw::args::optional_bool(request, "reset");
    if (!reset) return request.responder.reject(reset.error()), true;
    request.responder.resolve(probe_figures(probe));
    if (reset->value_or(false)) {
      reset_peak_rss();
      probe.reset();
    }
    return true;
  }
  return false;
}

gboolean answer_null(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
  auto null = fw::glib::GRef<JSCValue>::adopt(jsc_value_new_null(jsc_value_get_context(value)));
  webkit_script_message_reply_return_value(reply, null.get());
  return TRUE;
}

void add_noop_handler(WebKitWebView* view) {
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, "benchnoop", nullptr);
  g_signal_connect(manager, "script-message-with-reply-received::benchnoop", G_CALLBACK(answer_null), nullptr);
}

fw::Context make_context() {
  fw::Context context;
  context.config = fw::AppConfig{.product_name = "bench-channel-stall",
                                 .version = "0.0.1",
                                 .identifier = "org.example.framework.benchstall",
                                 .frontend_dist = "bench",
                                 .icon_paths = {},
                                 .page_api = true};
  context.package = fw::PackageInfo{.name = "bench-channel-stall",
                                    .version = *fw::SemVer::parse("0.0.1"),
                                    .authors = "",
                                    .description = "page channel stall benchmark",
                                    .build_name = "bench_channel_stall"};
  auto pattern = fw::url::UrlPattern::compile("https://127.0.0.1");
  if (!pattern) std::abort();
  const std::vector<fw::acl::ResolvedEntry> entries{fw::acl::ResolvedEntry{
      .scope_id = std::nullopt,
      .windows = {fw::url::Glob("main")},
      .webviews = {},
      .context = fw::acl::RemoteContext{.pattern = std::move(*pattern)}}};
  for (const char* command : {"bench_size", "bench_probe"}) context.access.allowed.emplace(command, entries);
  context.access.has_app_manifest = true;
  return context;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_channel_stall ADDRESS\n");
    return 2;
  }
  auto address = fw::url::Url::parse(argv[1]);
  if (!address) {
    std::fprintf(stderr, "bench_channel_stall: not an address: %s\n", argv[1]);
    return 2;
  }
  StallProbe probe;  // lives as long as the loop: run() does not return
  fw::AppBuilder builder;
  builder.invoke_handler([&probe](fw::InvokeRequest&& request) { return handle(probe, std::move(request)); })
      .setup([&probe, address = *address](fw::App& app) -> std::expected<void, std::string> {
        g_timeout_add_full(G_PRIORITY_DEFAULT, 1, &StallProbe::tick, &probe, nullptr);
        auto built = app.build_window(fw::WindowOptions{.label = "main", .address = address, .title = "stall"});
        if (!built) return std::unexpected(built.error());
        if (auto added = built->with_webview(add_noop_handler); !added) return std::unexpected(added.error());
        std::printf("bench_channel_stall: ready\n");
        std::fflush(stdout);
        return {};
      });
  auto app = std::move(builder).build(make_context());
  if (!app) {
    std::fprintf(stderr, "bench_channel_stall: %s\n", app.error().c_str());
    return 1;
  }
  std::move(*app).run();
}
