#pragma once
#include <optional>
#include <string>
#include <utility>

namespace tc {

/// Why an operation failed: one line for the user, without the app's "tarvik-clima: " prefix,
/// which reportProblem() adds.
struct Failure {
  std::string why;
};

/// The outcome of an operation that can fail and gives nothing back: success, or the line
/// that says why not. The caller reports the line (reportProblem) or passes it on.
class [[nodiscard]] Status {
 public:
  Status() = default;  ///< success
  Status(Failure failure) : failed_(true), error_(std::move(failure.why)) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  /// Why it failed; "" on success.
  const std::string& error() const { return error_; }

 private:
  bool failed_ = false;
  std::string error_;
};

/// The outcome of an operation that can fail: its value, or the line that says why there is
/// none. `return value;` and `return Failure{"why"};` both make one.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Failure failure) : error_(std::move(failure.why)) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  /// Why it failed; "" on success.
  const std::string& error() const { return error_; }

  /// The value; only on success.
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

 private:
  std::optional<T> value_;
  std::string error_;
};

}  // namespace tc
