// The return path of the session hand-off: where the server sends the page after signing it
// in. It must stay on the server's own site, so scheme and host are always dropped.
#pragma once

#include <string>
#include <string_view>

namespace orvik::signin {

// A text that begins with exactly one "/" and holds the path, query and fragment of
// `requested` (a whole address or part of one). Never fails; "/" when nothing is left.
[[nodiscard]] std::string sanitize_next_path(std::string_view requested);

}  // namespace orvik::signin
