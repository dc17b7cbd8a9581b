// Standard input, output and error, made to exist before anything else opens a file.
#pragma once

namespace orvik::shell {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Without this, the first
// file, socket or eventfd opened later takes the free number, and the shell's own lines on
// standard output or error would be written into it (the display connection, a D-Bus socket,
// the lock file). A /dev/null that cannot be opened is fatal.
void keep_standard_streams_open() noexcept;

}  // namespace orvik::shell
