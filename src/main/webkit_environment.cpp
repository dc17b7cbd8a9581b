/*
 * Gives two WebKit environment variables a default value, leaving those already present alone.
 */
#include "webkit_environment.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fatal.h"

namespace orvik::shell {
namespace {

void default_to_one(const char* name) {
  // An empty value is non-null here, so it counts as set and is kept.
  if (std::getenv(name) != nullptr) return;
  if (::setenv(name, "1", 0) != 0) {
    fatal(std::string("failed to set environment variable `") + name + "` to `1`: " +
          std::strerror(errno));
  }
}

}  // namespace

void apply_webkit_environment_defaults() {
  default_to_one("WEBKIT_DISABLE_DMABUF_RENDERER");
  default_to_one("WEBKIT_DISABLE_COMPOSITING_MODE");
}

}  // namespace orvik::shell
