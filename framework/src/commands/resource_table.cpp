#include "resource_table.h"

namespace fw::commands {

std::uint64_t ResourceTable::add_any(std::type_index type, std::shared_ptr<void> value) {
  const std::lock_guard lock(mutex_);
  const std::uint64_t rid = next_id_++;
  entries_.emplace(rid, Entry{type, std::move(value)});
  return rid;
}

std::shared_ptr<void> ResourceTable::get_any(std::type_index type, std::uint64_t rid) const {
  const std::lock_guard lock(mutex_);
  const auto found = entries_.find(rid);
  if (found == entries_.end() || found->second.type != type) return nullptr;
  return found->second.value;
}

bool ResourceTable::close(std::uint64_t rid) {
  std::shared_ptr<void> closing;  // released after the lock, in case its destructor is slow
  {
    const std::lock_guard lock(mutex_);
    const auto found = entries_.find(rid);
    if (found == entries_.end()) return false;
    closing = std::move(found->second.value);
    entries_.erase(found);
  }
  return true;
}

}  // namespace fw::commands
