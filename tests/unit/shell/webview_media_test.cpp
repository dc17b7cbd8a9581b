// The main web view's permission policy, decided and answered without a web engine: the kinds
// of request that this WebKit answers by itself before any handler (notifications) and those
// that need hardware or a gesture are reached here through their types and a stand-in request.
#include "main/webview_media.h"

#include <gtest/gtest.h>

#include "framework/glib/gref.h"

#include <optional>
#include <ostream>
#include <string>

namespace {

using orvik::shell::answer_permission_request;
using orvik::shell::permission_granted;

std::optional<fw::url::Url> page(const char* address) { return *fw::url::Url::parse(address); }

const std::optional<std::string> own_host = std::string("127.0.0.1");

// A permission request of no kind that WebKit knows, which counts its answers.
struct CountingRequest {
  GObject parent;
  int allowed;
  int denied;
};
struct CountingRequestClass {
  GObjectClass parent_class;
};

void counting_allow(WebKitPermissionRequest* request) {
  ++reinterpret_cast<CountingRequest*>(request)->allowed;
}
void counting_deny(WebKitPermissionRequest* request) {
  ++reinterpret_cast<CountingRequest*>(request)->denied;
}
void counting_request_iface_init(WebKitPermissionRequestIface* iface) {
  iface->allow = counting_allow;
  iface->deny = counting_deny;
}

G_DEFINE_TYPE_WITH_CODE(CountingRequest, counting_request, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(WEBKIT_TYPE_PERMISSION_REQUEST,
                                              counting_request_iface_init))

static void counting_request_class_init(CountingRequestClass*) {}
static void counting_request_init(CountingRequest* request) {
  request->allowed = 0;
  request->denied = 0;
}

struct OwnedRequest {
  fw::glib::GRef<CountingRequest> owner = fw::glib::GRef<CountingRequest>::adopt(
      static_cast<CountingRequest*>(g_object_new(counting_request_get_type(), nullptr)));
  CountingRequest* request = owner.get();
  WebKitPermissionRequest* get() const { return WEBKIT_PERMISSION_REQUEST(request); }
};

struct KindCase {
  const char* name;
  GType (*kind)();
  bool granted;
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

class KindOnTheOwnHost : public testing::TestWithParam<KindCase> {};

TEST_P(KindOnTheOwnHost, OnlyLocationAndUserMediaAreGranted) {
  const KindCase& c = GetParam();
  EXPECT_EQ(permission_granted(c.kind(), page("https://127.0.0.1/app/lumeno"), own_host), c.granted);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KindOnTheOwnHost,
    testing::Values(
        KindCase{"geolocation", &webkit_geolocation_permission_request_get_type, true},
        KindCase{"user_media", &webkit_user_media_permission_request_get_type, true},
        KindCase{"notification", &webkit_notification_permission_request_get_type, false},
        KindCase{"pointer_lock", &webkit_pointer_lock_permission_request_get_type, false},
        KindCase{"device_info", &webkit_device_info_permission_request_get_type, false},
        KindCase{"clipboard", &webkit_clipboard_permission_request_get_type, false},
        KindCase{"media_key", &webkit_media_key_system_permission_request_get_type, false},
        KindCase{"website_data_access", &webkit_website_data_access_permission_request_get_type,
                 false},
        KindCase{"unknown_kind", &counting_request_get_type, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct PageCase {
  const char* name;
  std::optional<const char*> address;
  std::optional<std::string> allowed_host;
  bool granted;
};

void PrintTo(const PageCase& c, std::ostream* out) { *out << c.name; }

class PageOfTheRequest : public testing::TestWithParam<PageCase> {};

TEST_P(PageOfTheRequest, OnlyTheAllowedHostIsGranted) {
  const PageCase& c = GetParam();
  const auto shown = c.address ? page(*c.address) : std::nullopt;
  EXPECT_EQ(permission_granted(webkit_geolocation_permission_request_get_type(), shown,
                               c.allowed_host),
            c.granted);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageOfTheRequest,
    testing::Values(
        PageCase{"own_host", "https://127.0.0.1/app/lumeno", own_host, true},
        PageCase{"other_port", "https://127.0.0.1:8443/x", own_host, true},
        PageCase{"http", "http://127.0.0.1/x", own_host, true},
        PageCase{"other_host", "https://localhost/x", own_host, false},
        PageCase{"longer_host", "https://127.0.0.1.example/x", own_host, false},
        PageCase{"asset_page", "app://localhost/index.html", own_host, false},
        PageCase{"nothing_committed", std::nullopt, own_host, false},
        PageCase{"no_allowed_host", "https://127.0.0.1/x", std::nullopt, false},
        PageCase{"capital_allowed_host", "https://example.com/x", std::string("EXAMPLE.com"),
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PermissionAnswer, ARequestOfAnotherKindOnTheOwnHostIsDenied) {
  const OwnedRequest request;
  answer_permission_request(request.get(), page("https://127.0.0.1/app/lumeno"), own_host);
  EXPECT_EQ(request.request->denied, 1);
  EXPECT_EQ(request.request->allowed, 0);
}

TEST(PermissionAnswer, ARequestWithNothingCommittedIsDenied) {
  const OwnedRequest request;
  answer_permission_request(request.get(), std::nullopt, own_host);
  EXPECT_EQ(request.request->denied, 1);
  EXPECT_EQ(request.request->allowed, 0);
}

}  // namespace
