#include "resource_table.h"

#include <vector>

namespace fw::commands {
namespace {

// Runs the closing steps, then drops the values, in the order the resources were made.
struct Closing {
  std::vector<std::shared_ptr<void>> values;
  std::vector<ResourceTable::Closer> closers;
  ~Closing() {
    for (auto& closer : closers)
      if (closer) closer();
  }
};

}  // namespace

std::uint64_t ResourceTable::add_any(Owner owner, std::type_index type, std::shared_ptr<void> value,
                                     Closer on_close) {
  const std::lock_guard lock(mutex_);
  const std::uint64_t rid = next_id_++;
  entries_.emplace(rid, Entry{owner, type, std::move(value), std::move(on_close)});
  return rid;
}

std::shared_ptr<void> ResourceTable::get_any(Owner owner, std::type_index type,
                                             std::uint64_t rid) const {
  const std::lock_guard lock(mutex_);
  const auto found = entries_.find(rid);
  if (found == entries_.end() || found->second.owner != owner || found->second.type != type)
    return nullptr;
  return found->second.value;
}

bool ResourceTable::close(Owner owner, std::uint64_t rid) {
  Closing closing;  // runs after the lock is let go
  {
    const std::lock_guard lock(mutex_);
    const auto found = entries_.find(rid);
    if (found == entries_.end() || found->second.owner != owner) return false;
    closing.values.push_back(std::move(found->second.value));
    closing.closers.push_back(std::move(found->second.on_close));
    entries_.erase(found);
  }
  return true;
}

void ResourceTable::release(Owner owner) {
  Closing closing;
  {
    const std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (it->second.owner != owner) {
        ++it;
        continue;
      }
      closing.values.push_back(std::move(it->second.value));
      closing.closers.push_back(std::move(it->second.on_close));
      it = entries_.erase(it);
    }
  }
}

bool ResourceTable::watch(Owner owner) {
  const std::lock_guard lock(mutex_);
  return watched_.insert(owner).second;
}

void ResourceTable::forget(Owner owner) {
  release(owner);
  const std::lock_guard lock(mutex_);
  watched_.erase(owner);
}

}  // namespace fw::commands
