// The app's own number conversions against the C++ library's, which the desktop build has.
#include "platform/decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>

#include "support/spanish_locale.h"

namespace tc {
namespace {

/// What std::from_chars makes of the whole text as a finite number.
std::optional<double> library(std::string_view s) {
  // v is read only after both checks below, since from_chars leaves it untouched when it fails.
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character it cannot use and still succeeds: "12 km" gives 12
  // with end at the space. Only end at the text's end counts as a number. It also takes "inf" and
  // "nan", which isfinite turns away.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string libraryText(double v) {
  char buf[64];
  // to_chars writes no terminating zero, so the string's end is the pointer it returns.
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

/// The same number, bit for bit (so -0 is not 0).
bool same(std::optional<double> a, std::optional<double> b) {
  // Two empty results are the same and are never dereferenced. memcmp is needed because == holds
  // 0.0 and -0.0 equal.
  return a.has_value() == b.has_value() && (!a || std::memcmp(&*a, &*b, sizeof(double)) == 0);
}

// The table leans on the limits: "2e-324" is under half the smallest double,
// "1.7976931348623159e308" rounds past the largest, and 9007199254740993 is 2^53 + 1, which no
// double holds.
const char* const kTexts[] = {
    "11.50", "1e3", "-0", "0", "-0.0", " 7", "7 ", "+7", "nan", "NaN", "inf", "-infinity",
    "1e308", "1.7976931348623157e308", "1.7976931348623159e308", "1e309", "-1e400",
    "4.9e-324", "2e-324", "1e-400", "2.2250738585072014e-308", "1e-310",
    "123456789012345678901234567890", "0.1", "0.30000000000000004", "3.", ".5", "-.5", ".",
    "-", "", "e5", "1e", "1e+", "1e-", "1E-2", "1e+02", "1.5e0x", "0x10", "1,5", "12 km",
    "00012.5000", "1e99999999999999999999", "1e-99999999999999999999", "0e99999", "--1",
    "1..2", "1.2.3", "9007199254740993", "2.5e-7", "-33.333333333333336",
};

TEST(Decimal, ReadsAsTheLibraryReads) {
  for (const char* text : kTexts)
    EXPECT_TRUE(same(decimal::parse(text), library(text)))
        << "\"" << text << "\": " << decimal::parse(text).value_or(-999) << " against "
        << library(text).value_or(-999);
}

TEST(Decimal, WritesAsTheLibraryWrites) {
  // Infinities belong here although reading refuses them: writing must cope with any double.
  std::vector<double> values = {
      0.5, -0.5, 12.5, 181.5, 0.75, 1.0 / 3, 2.0 / 3, 0.1 + 0.2, 100, 100000, 1e15, 1e16,
      123456789012345680.0, 1e21, 1e22, 1e300, -1e-300, 1e-5, 1e-7, 0.001, 1.5e-7, 33.3,
      std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
      std::numeric_limits<double>::denorm_min(), -0.0, 0.0, 9007199254740993.0, 5e-324,
      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (const char* text : kTexts)  // and every number the table above reads
    if (std::optional<double> v = library(text)) values.push_back(*v);
  for (double v : values) EXPECT_EQ(decimal::shortest(v), libraryText(v)) << libraryText(v);
  EXPECT_EQ(decimal::shortest(std::nan("")), "nan");
}

TEST(Decimal, FixedDecimalsAsPrintf) {
  // 0.125 and 0.375 are exact in binary, so they are true ties and go to the even digit: 0.12 and
  // 0.38. The double nearest 2.005 lies just below it, hence "-2.00". A negative value that rounds
  // to zero keeps its sign.
  const std::tuple<double, int, const char*> cases[] = {
      {11.5, 2, "11.50"},  {-2.005, 2, "-2.00"}, {0.125, 2, "0.12"}, {0.375, 2, "0.38"},
      {29, 0, "29"},       {-3, 0, "-3"},        {999999.999, 2, "1000000.00"},
      {1e14 + 0.5, 2, "100000000000000.50"},      {-0.004, 2, "-0.00"},
  };
  for (const auto& [value, decimals, text] : cases)
    EXPECT_EQ(decimal::fixed(value, decimals), text) << text;
}

TEST(Decimal, TheLocaleChangesNothing) {
  // A locale that writes "1,5": an installed one, else the tests' own Spanish one.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  // A failed setlocale returns null and leaves the locale as it was, so the next name can be
  // tried.
  if (!std::setlocale(LC_NUMERIC, "es_ES.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    const std::optional<std::string> made = test::spanishLocaleFolder();
    if (made) setenv("LOCPATH", made->c_str(), 1);
    if (!made || !std::setlocale(LC_NUMERIC, test::kSpanishLocale))
      GTEST_SKIP() << "no locale with a decimal comma is installed or can be made";
  }
  const std::string shortest = decimal::shortest(12.25), fixed = decimal::fixed(11.5, 2);
  const std::optional<double> read = decimal::parse("11.50");
  // The locale goes back before the checks, from a string copy, because a later setlocale may
  // overwrite the text it returned earlier.
  std::setlocale(LC_NUMERIC, before.c_str());
  EXPECT_EQ(shortest, "12.25");
  EXPECT_EQ(fixed, "11.50");
  EXPECT_EQ(read, 11.5);
}

}  // namespace
}  // namespace tc
