#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace tc {
namespace {

TEST(Utf8, ValidLengthAtEachBoundary) {
  const std::pair<std::string, size_t> cases[] = {
      {"", 0},
      {"a", 1},
      {std::string(1, '\0'), 1},
      {"\x7F", 1},
      {"\x80", 0},              // continuation byte without a lead
      {"\xC1\xBF", 0},          // overlong two-byte form
      {"\xC2\x80", 2},          // U+0080, the first two-byte character
      {"\xDF\xBF", 2},          // U+07FF
      {"\xC3", 0},              // cut short
      {"\xC3\x61", 0},          // lead before the letter a
      {"\xE0\x9F\xBF", 0},      // overlong three-byte form
      {"\xE0\xA0\x80", 3},      // U+0800
      {"\xED\x9F\xBF", 3},      // U+D7FF, just below the surrogates
      {"\xED\xA0\x80", 0},      // surrogate
      {"\xEF\xBF\xBF", 3},      // U+FFFF
      {"\xE2\x82", 0},          // cut short
      {"\xE2\x82\x61", 0},      // third byte no continuation
      {"\xF0\x8F\xBF\xBF", 0},  // overlong four-byte form
      {"\xF0\x90\x80\x80", 4},  // U+10000
      {"\xF4\x8F\xBF\xBF", 4},  // U+10FFFF
      {"\xF4\x90\x80\x80", 0},  // above U+10FFFF
      {"\xF5\x80\x80\x80", 0},  // no lead byte
      {"\xF0\x9F\x8C\x61", 0},  // fourth byte no continuation
      {"\xC3\xB1\x61", 2},      // only the first character counts
  };
  for (const auto& [bytes, length] : cases)
    EXPECT_EQ(utf8::validLength(bytes), length) << testing::PrintToString(bytes);
}

TEST(Utf8, ValidPrefixAndCharacterCount) {
  struct Case {
    std::string text;
    size_t validPrefix, count;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"ñandú", 7, 5},
      {"Regi\xC3\xB3n \x80 5", 8, 9},  // stops at the stray byte, which counts as no letter
      {"\xC3", 0, 1},
      {"a\xF4\x90\x80\x80", 1, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8::validPrefix(c.text), c.validPrefix) << testing::PrintToString(c.text);
    EXPECT_EQ(utf8::count(c.text), c.count) << testing::PrintToString(c.text);
  }
}

TEST(Utf8, OffsetsCountCharactersNeverBytes) {
  struct Case {
    std::string text;
    size_t count;
    size_t offset;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"", 3, 0},
      {"abc", 2, 2},
      {"abc", 9, 3},
      {"ñandú", 1, 2},
      {"ñandú", 4, 5},
      {"ñandú", 5, 7},
      {"a€b", 2, 4},
      {"\xF0\x9F\x8C\xA7x", 1, 4},
      {"\x80\x80\x61", 1, 2},  // stray continuation bytes stay with the character before
  };
  for (const Case& c : cases)
    EXPECT_EQ(utf8::offset(c.text, c.count), c.offset) << c.text << " " << c.count;
}

TEST(Utf8, AppendWritesOneToThreeBytes) {
  const std::pair<char32_t, std::string> cases[] = {
      {U'a', "a"},         {0x7F, "\x7F"},          {0x80, "\xC2\x80"}, {0xF1, "ñ"},
      {0x7FF, "\xDF\xBF"}, {0x800, "\xE0\xA0\x80"}, {0x20AC, "€"},      {0xFFFD, "\uFFFD"}};
  for (const auto& [c, bytes] : cases) {
    std::string out = "x";
    utf8::append(out, c);
    EXPECT_EQ(out, "x" + bytes) << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace tc
