// Work that finishes out of order, handed on in the order it came: an item is taken only once
// every item that came before it has been taken. One thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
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

  // Fills the place of `ticket`; an unknown or filled ticket is ignored. The places hold
  // consecutive tickets, so a ticket's place is found without a search.
  void fill(Ticket ticket, Item item) {
    if (slots_.empty() || ticket < slots_.front().ticket) return;
    const Ticket at = ticket - slots_.front().ticket;
    if (at >= slots_.size() || slots_[at].item) return;
    slots_[at].item.emplace(std::move(item));
  }

  // Takes the filled items at the front, in order, at most `limit` of them; true when a filled
  // item is still first in line. `take` may reserve or fill further places.
  template <class Take>
  bool take_ready(Take&& take, std::size_t limit = std::numeric_limits<std::size_t>::max()) {
    for (std::size_t taken = 0; !slots_.empty() && slots_.front().item; ++taken) {
      if (taken == limit) return true;
      Item item = std::move(*slots_.front().item);
      slots_.pop_front();
      take(std::move(item));
    }
    return false;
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
