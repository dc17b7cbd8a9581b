// WebKit settings the shell needs from the environment before any library reads it.
#pragma once

namespace orvik::shell {

// Sets WEBKIT_DISABLE_DMABUF_RENDERER, then WEBKIT_DISABLE_COMPOSITING_MODE, to "1" when unset;
// a set value (the empty one included) is left alone. A failing write is fatal. Call before any
// other thread exists.
void apply_webkit_environment_defaults();

}  // namespace orvik::shell
