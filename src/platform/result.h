#pragma once
// How an operation below the engine reports its outcome: a value (or plain success), or the
// message that tells the user why not, in the program's own text (Windows-1252, as every
// message of the engine is). Never an empty string that means success. The engine's own flags
// (lPrError, Exit) stay above it, as the engine's callers know them.
#include <string>
#include <utility>
#include <variant>

namespace folio {

// A failure in the user's words: what failed and where.
struct Failure {
  std::string message;
};

inline Failure fail(std::string message) { return Failure{std::move(message)}; }

template <typename T = void>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Only on success.
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // Only on failure.
  const std::string& message() const { return std::get<1>(state_).message; }
  Failure failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : message_(std::move(failure.message)), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }

  // Only on failure.
  const std::string& message() const { return message_; }
  Failure failure() const { return Failure{message_}; }

 private:
  std::string message_;
  bool failed_ = false;
};

using Status = Result<void>;

}  // namespace folio
