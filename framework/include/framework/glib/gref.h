// A reference-counting smart pointer for GObjects. The call site says whether a pointer's
// reference is taken over (`adopt`, for "transfer full" results) or added (`ref`, for
// "transfer none" results); `ref_sink` takes floating references such as new GTK widgets.
#pragma once

#include <glib-object.h>

#include <utility>

namespace fw::glib {

template <class T>
class GRef {
 public:
  GRef() noexcept = default;
  GRef(std::nullptr_t) noexcept {}

  [[nodiscard]] static GRef adopt(T* object) noexcept { return GRef(object); }
  [[nodiscard]] static GRef ref(T* object) noexcept {
    if (object != nullptr) g_object_ref(object);
    return GRef(object);
  }
  [[nodiscard]] static GRef ref_sink(T* object) noexcept {
    if (object != nullptr) g_object_ref_sink(object);
    return GRef(object);
  }

  GRef(const GRef& other) noexcept : object_(other.object_) {
    if (object_ != nullptr) g_object_ref(object_);
  }
  GRef(GRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GRef& operator=(GRef other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~GRef() { reset(); }

  [[nodiscard]] T* get() const noexcept { return object_; }
  T* operator->() const noexcept { return object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }

  // Gives the reference to the caller (for "transfer full" parameters).
  [[nodiscard]] T* release() noexcept { return std::exchange(object_, nullptr); }
  void reset() noexcept {
    if (T* old = std::exchange(object_, nullptr); old != nullptr) g_object_unref(old);
  }

  friend bool operator==(const GRef& a, const GRef& b) noexcept { return a.object_ == b.object_; }

 private:
  explicit GRef(T* object) noexcept : object_(object) {}
  T* object_ = nullptr;
};

}  // namespace fw::glib
