// Work that finishes out of order, handed on in the order it came: an item is taken only once
// every item that came before it has been taken. One thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

namespace fw::detail {

template <class Item>
class ArrivalOrder {
 public:
  using Ticket = std::uint64_t;

  [[nodiscard]] bool empty() const noexcept { return slots_.empty(); }

  // Keeps a place for an item still in the making.
  [[nodiscard]] Ticket reserve() {
    slots_.push_back(Slot{next_, std::nullopt});
    return next_++;
  }

  // Fills the place of `ticket`; an unknown or filled ticket is ignored.
  void fill(Ticket ticket, Item item) {
    for (Slot& slot : slots_) {
      if (slot.ticket != ticket || slot.item) continue;
      slot.item.emplace(std::move(item));
      return;
    }
  }

  // Takes the filled items at the front, in order. `take` may reserve or fill further places.
  template <class Take>
  void take_ready(Take&& take) {
    while (!slots_.empty() && slots_.front().item) {
      Item item = std::move(*slots_.front().item);
      slots_.pop_front();
      take(std::move(item));
    }
  }

 private:
  struct Slot {
    Ticket ticket;
    std::optional<Item> item;
  };

  std::deque<Slot> slots_;
  Ticket next_ = 1;
};

}  // namespace fw::detail
