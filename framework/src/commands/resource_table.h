// Native objects that pages hold by a numeric resource id until they close them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

namespace fw::commands {

class ResourceTable {
 public:
  template <class T>
  std::uint64_t add(std::shared_ptr<T> value) {
    return add_any(std::type_index(typeid(T)), std::static_pointer_cast<void>(std::move(value)));
  }
  // The resource `rid` when it holds a T, else nullptr.
  template <class T>
  [[nodiscard]] std::shared_ptr<T> get(std::uint64_t rid) const {
    return std::static_pointer_cast<T>(get_any(std::type_index(typeid(T)), rid));
  }
  // False when no resource has that id.
  bool close(std::uint64_t rid);

 private:
  struct Entry {
    std::type_index type;
    std::shared_ptr<void> value;
  };
  std::uint64_t add_any(std::type_index type, std::shared_ptr<void> value);
  [[nodiscard]] std::shared_ptr<void> get_any(std::type_index type, std::uint64_t rid) const;

  mutable std::mutex mutex_;
  std::uint64_t next_id_ = 1;
  std::map<std::uint64_t, Entry> entries_;
};

}  // namespace fw::commands
