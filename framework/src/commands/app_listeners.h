// The app events pages have registered for, by id (managed state of the app set).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace fw::commands {

class AppListeners {
 public:
  std::uint64_t add(std::string event);
  // False when `id` is not a listener of `event`.
  bool remove(std::string_view event, std::uint64_t id);

 private:
  std::mutex mutex_;
  std::uint64_t next_id_ = 1;
  std::map<std::uint64_t, std::string> events_;
};

}  // namespace fw::commands
