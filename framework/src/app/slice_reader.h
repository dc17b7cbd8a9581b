// Converts long request texts to UTF-8 one slice per turn of the GTK loop, so that the loop
// goes on drawing and answering while large requests are read. The texts are read one after
// another: however many wait, a turn converts one slice. GTK thread only.
#pragma once

#include <glib.h>

#include <cstddef>
#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "framework/glib/gunique.h"
#include "request_text.h"

namespace fw::detail {

// Code units converted per turn: about a millisecond or two of the GTK thread.
inline constexpr std::size_t kSliceUnits = 512 * 1024;

using SlicesRead = std::function<void(std::expected<std::string, std::string>)>;

struct SliceJob;

class SliceReader {
 public:
  SliceReader();
  SliceReader(const SliceReader&) = delete;
  SliceReader& operator=(const SliceReader&) = delete;
  ~SliceReader();

  // Reads the code units from `from` to the end of `text`, after the texts given before it.
  // `done` is called once, on the GTK thread, with the UTF-8 text, or with "invalid request:
  // too large" as soon as it would pass `max_bytes`, or the reading error. Should the reader or
  // the loop end first, `done` is dropped uncalled.
  void read(RequestText text, std::size_t from, std::size_t max_bytes, SlicesRead done);

 private:
  static gboolean turn(gpointer self) noexcept;
  void read_front();

  std::deque<std::unique_ptr<SliceJob>> jobs_;
  glib::GUnique<GSource> source_;  // attached while texts wait
};

}  // namespace fw::detail
