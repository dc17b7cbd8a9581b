#include "app_listeners.h"

namespace fw::commands {

std::uint64_t AppListeners::add(std::string event) {
  const std::lock_guard lock(mutex_);
  const std::uint64_t id = next_id_++;
  events_.emplace(id, std::move(event));
  return id;
}

bool AppListeners::remove(std::string_view event, std::uint64_t id) {
  const std::lock_guard lock(mutex_);
  const auto found = events_.find(id);
  if (found == events_.end() || found->second != event) return false;
  events_.erase(found);
  return true;
}

}  // namespace fw::commands
