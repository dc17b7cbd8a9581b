// Standard input, output and error, made to exist before anything else opens a file.
#pragma once

namespace orvik::shell {

// Which of standard output and standard error were closed when the process started.
struct ClosedStreams {
  bool output = false;
  bool error = false;
};

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Without this, the first
// file, socket or eventfd opened later takes the free number, and the shell's own lines on
// standard output or error would be written into it (the display connection, a D-Bus socket,
// the lock file). A /dev/null that cannot be opened is fatal. Returns which output streams it
// stood in for, so that a line that must be seen can tell it went nowhere.
[[nodiscard]] ClosedStreams keep_standard_streams_open() noexcept;

}  // namespace orvik::shell
