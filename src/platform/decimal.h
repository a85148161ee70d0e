#pragma once
#include <optional>
#include <string>
#include <string_view>

/// Decimal numbers to and from text, the same in every locale and on every C++ library: the
/// feed's numbers, the draw trace and the command line are read and written with a "." in a
/// Spanish locale too, and the browser build's library has no floating-point to_chars or
/// from_chars. The results are those of std::from_chars and std::to_chars.
namespace tc::decimal {

/// The whole of `text` as a finite number, read as std::from_chars reads it: an optional
/// "-", digits with at most one "." among them (at least one digit), and an optional
/// exponent ("e" or "E", an optional sign, digits). No blanks, no "+", no hex; nothing for
/// "nan", "inf" and a number too large for a double.
std::optional<double> parse(std::string_view text);

/// The shortest text that reads back as `value`, as std::to_chars(value) writes it: fixed
/// ("12.5", "300") or scientific ("1e+300", "1.5e-07"), whichever is shorter, fixed on a tie.
/// "nan", "inf" and "-inf" for the values that are not finite.
std::string shortest(double value);

/// `value` with `decimals` digits after the "." (none: no "."), rounded as printf's "%.*f"
/// rounds. For finite values.
std::string fixed(double value, int decimals);

}  // namespace tc::decimal
