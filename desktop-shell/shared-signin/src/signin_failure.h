// How a shared sign-in operation failed, with the word that callers report for it.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvik::signin {

class SigninFailure {
 public:
  enum class Kind : std::uint8_t { busy, refused, no_vault, message };

  // The device lock could not be taken (a timeout or any file-system error of the lock).
  [[nodiscard]] static constexpr SigninFailure busy() noexcept { return {Kind::busy, "busy"}; }
  // The sign-in server answered 401 or 403.
  [[nodiscard]] static constexpr SigninFailure refused() noexcept {
    return {Kind::refused, "refused"};
  }
  // The secret store could not be read, written or cleared, or the server's values do not
  // make a valid record.
  [[nodiscard]] static constexpr SigninFailure no_vault() noexcept {
    return {Kind::no_vault, "no-vault"};
  }
  // The fixed messages; there are no others, so a message never carries outside text.
  [[nodiscard]] static constexpr SigninFailure bad_token() noexcept {
    return {Kind::message, "bad-token"};
  }
  [[nodiscard]] static constexpr SigninFailure bad_ticket() noexcept {
    return {Kind::message, "bad-ticket"};
  }
  [[nodiscard]] static constexpr SigninFailure unavailable() noexcept {
    return {Kind::message, "unavailable"};
  }
  [[nodiscard]] static constexpr SigninFailure bad_reply() noexcept {
    return {Kind::message, "bad-reply"};
  }

  [[nodiscard]] constexpr Kind kind() const noexcept { return kind_; }
  // "busy", "refused", "no-vault" or the message's own text.
  [[nodiscard]] constexpr std::string_view word() const noexcept { return word_; }

  friend constexpr bool operator==(const SigninFailure&, const SigninFailure&) = default;

 private:
  constexpr SigninFailure(Kind kind, std::string_view word) noexcept : kind_(kind), word_(word) {}
  Kind kind_;
  std::string_view word_;
};

}  // namespace orvik::signin
