// Converts a long request text to UTF-8 one slice per turn of the GTK loop, so that the loop
// goes on drawing and answering while a large request is read. GTK thread only.
#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <string>

#include "request_text.h"

namespace fw::detail {

// Code units converted per turn: about a millisecond or two of the GTK thread.
inline constexpr std::size_t kSliceUnits = 512 * 1024;

using SlicesRead = std::function<void(std::expected<std::string, std::string>)>;

// Reads the code units from `from` to the end of `text`. `done` is called once, on the GTK
// thread, with the UTF-8 text, or with "invalid request: too large" as soon as it would pass
// `max_bytes`, or the reading error. Should the loop end first, `done` is dropped uncalled.
void read_in_slices(RequestText text, std::size_t from, std::size_t max_bytes, SlicesRead done);

}  // namespace fw::detail
