// The process's arguments as UTF-8 texts, the program name included.
#pragma once

#include <string>
#include <vector>

namespace orvik::shell {

// An argument that is not valid UTF-8 is fatal.
[[nodiscard]] std::vector<std::string> collect_arguments(int argc, char** argv);

}  // namespace orvik::shell
