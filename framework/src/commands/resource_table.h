// Native objects that pages hold by a numeric resource id until they close them.
//
// Each resource belongs to the web view whose page made it (its owner): to other web views
// its id is unknown, and the owner's resources go when it shows a new document or is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <typeindex>

namespace fw::commands {

class ResourceTable {
 public:
  // Identifies the web view that made a resource; compared, never dereferenced.
  using Owner = const void*;
  // Runs once when the resource is closed or released, outside the table's lock, so that it
  // may close further resources.
  using Closer = std::function<void()>;

  template <class T>
  std::uint64_t add(Owner owner, std::shared_ptr<T> value, Closer on_close = {}) {
    return add_any(owner, std::type_index(typeid(T)),
                   std::static_pointer_cast<void>(std::move(value)), std::move(on_close));
  }
  // The resource `rid` of `owner` when it holds a T, else nullptr.
  template <class T>
  [[nodiscard]] std::shared_ptr<T> get(Owner owner, std::uint64_t rid) const {
    return std::static_pointer_cast<T>(get_any(owner, std::type_index(typeid(T)), rid));
  }
  // False when `owner` has no resource with that id.
  bool close(Owner owner, std::uint64_t rid);
  // Closes every resource of `owner`.
  void release(Owner owner);

  // True the first time for `owner` (the caller then arranges for its release), false after.
  bool watch(Owner owner);
  // Releases `owner` and stops watching it: it is gone.
  void forget(Owner owner);

 private:
  struct Entry {
    Owner owner;
    std::type_index type;
    std::shared_ptr<void> value;
    Closer on_close;
  };
  std::uint64_t add_any(Owner owner, std::type_index type, std::shared_ptr<void> value,
                        Closer on_close);
  [[nodiscard]] std::shared_ptr<void> get_any(Owner owner, std::type_index type,
                                              std::uint64_t rid) const;

  mutable std::mutex mutex_;
  std::uint64_t next_id_ = 1;
  std::map<std::uint64_t, Entry> entries_;
  std::set<Owner> watched_;
};

}  // namespace fw::commands
