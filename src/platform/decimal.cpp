#include "platform/decimal.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tc::decimal {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// A number as digits and a power of ten: value = (-1 if negative) digits x 10^exponent.
/// Written so, it has no decimal point, which is the one part of a number that the locale
/// changes: strtod reads "1150e-2" alike in every locale.
struct Scaled {
  bool negative = false;
  std::string digits;
  long exponent = 0;

  std::string text() const {
    return (negative ? "-" : "") + digits + "e" + std::to_string(exponent);
  }
};

/// strtod on a number written without a decimal point; nothing when it is out of range.
std::optional<double> read(const Scaled& s) {
  const std::string text = s.text();
  errno = 0;
  const double v = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE && (std::isinf(v) || v == 0)) return std::nullopt;
  return v;
}

/// The significant digits of `value` (finite, not zero) at `precision` digits and the power of
/// ten of the first: "%.*e" with the locale's decimal point, whatever it is, skipped.
Scaled significant(double value, int precision) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
  Scaled s;
  const char* p = buf;
  s.negative = *p == '-';
  if (s.negative) ++p;
  for (; *p && *p != 'e'; ++p)
    if (isDigit(*p)) s.digits += *p;
  s.exponent = std::strtol(p + 1, nullptr, 10);
  while (s.digits.size() > 1 && s.digits.back() == '0') s.digits.pop_back();
  return s;
}

/// `s` (digits[0] at 10^exponent) in fixed notation.
std::string fixedForm(const Scaled& s) {
  const long n = static_cast<long>(s.digits.size());
  std::string out = s.negative ? "-" : "";
  if (s.exponent < 0) return out + "0." + std::string(-s.exponent - 1, '0') + s.digits;
  if (n <= s.exponent + 1) return out + s.digits + std::string(s.exponent + 1 - n, '0');
  return out + s.digits.substr(0, s.exponent + 1) + "." + s.digits.substr(s.exponent + 1);
}

/// `s` (digits[0] at 10^exponent) in scientific notation, with an exponent of two digits or more.
std::string scientificForm(const Scaled& s) {
  std::string out = s.negative ? "-" : "";
  out += s.digits[0];
  if (s.digits.size() > 1) out += "." + s.digits.substr(1);
  const long e = std::labs(s.exponent);
  return out + (s.exponent < 0 ? "e-" : "e+") + (e < 10 ? "0" : "") + std::to_string(e);
}

}  // namespace

std::optional<double> parse(std::string_view text) {
  Scaled s;
  size_t i = 0;
  s.negative = i < text.size() && text[i] == '-';
  if (s.negative) ++i;
  bool point = false;
  for (; i < text.size() && (isDigit(text[i]) || (text[i] == '.' && !point)); ++i) {
    if (text[i] == '.') point = true;
    else {
      s.digits += text[i];
      if (point) --s.exponent;
    }
  }
  if (s.digits.empty()) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    const bool minus = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (i == text.size()) return std::nullopt;
    // Far beyond any double's range, an exponent says no more: it is capped, not overflowed.
    constexpr long kCap = 100000;
    long e = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) e = std::min(kCap, e * 10 + (text[i] - '0'));
    s.exponent += minus ? -e : e;
  }
  if (i != text.size()) return std::nullopt;
  return read(s);
}

std::string shortest(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  // The fewest significant digits that read back as the value; 17 always do.
  Scaled s;
  for (int precision = 1; precision <= 17; ++precision) {
    s = significant(value, precision);
    Scaled exact = s;
    exact.exponent -= static_cast<long>(s.digits.size()) - 1;
    if (read(exact) == value) break;
  }
  std::string f = fixedForm(s), e = scientificForm(s);
  return e.size() < f.size() ? e : f;
}

std::string fixed(double value, int decimals) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  // The whole part, and the decimals after the locale's decimal point, whatever it is.
  std::string_view text = buf;
  const size_t whole = text.find_first_not_of("-0123456789");
  if (decimals <= 0 || whole == std::string_view::npos) return std::string(text);
  return std::string(text.substr(0, whole)) + "." +
         std::string(text.substr(text.size() - static_cast<size_t>(decimals)));
}

}  // namespace tc::decimal
