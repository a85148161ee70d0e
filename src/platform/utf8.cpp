/*
 * Validates, measures and walks UTF-8 held in byte strings, and encodes single code points.
 * validLength applies the strict rules to one sequence, and validPrefix repeats it until it fails
 * or the text ends. The character functions look only at continuation bits, so they do not
 * validate what they walk.
 */
#include "platform/utf8.h"

namespace tc::utf8 {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

size_t validLength(std::string_view s) {
  if (s.empty()) return 0;
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t n;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  // The length test comes first, so byte(1) is read only when it exists. E0 80 80 fails here,
  // because 80 is below A0.
  if (s.size() < n || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < n; ++i)
    if (!isContinuation(byte(i))) return 0;
  return n;
}

size_t validPrefix(std::string_view s) {
  size_t valid = 0;
  while (const size_t n = validLength(s.substr(valid))) valid += n;
  return valid;
}

size_t count(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += !isContinuation(static_cast<unsigned char>(c));
  return n;
}

size_t charLength(std::string_view s, size_t i) {
  size_t j = i + 1;
  while (j < s.size() && isContinuation(static_cast<unsigned char>(s[j]))) ++j;
  return j - i;
}

size_t offset(std::string_view s, size_t count) {
  size_t i = 0;
  // The size test ends the walk in short text. For "ñu", count 1 moves i from 0 to 2.
  for (; count > 0 && i < s.size(); --count) i += charLength(s, i);
  return i;
}

void append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // U+20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace tc::utf8
