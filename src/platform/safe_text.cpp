/*
 * Rewrites text one UTF-8 sequence at a time, so that control and bidirectional characters come
 * out as visible escapes and the rest is copied byte for byte. The HTML form makes a second pass
 * over the terminal form's result, replacing markup characters.
 */
#include "platform/safe_text.h"

#include <cstdio>

#include "platform/utf8.h"

namespace tc {

namespace {

/// The code point of the valid UTF-8 sequence `s` of `n` bytes.
char32_t decode(std::string_view s, size_t n) {
  // Indexed by sequence length: C2 9B has n = 2, so 0xC2 & 0x1F gives 2, and (2 << 6) | 0x1B gives
  // U+009B.
  static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t c = static_cast<unsigned char>(s[0]) & kLeadBits[n];
  for (size_t i = 1; i < n; ++i) c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return c;
}

bool bidiControl(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

void appendEscape(std::string& out, const char* format, unsigned value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, format, value);
  out += buf;
}

}  // namespace

std::string terminalSafe(std::string_view text, std::string_view also) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const size_t n = utf8::validLength(text);
    const auto byte = static_cast<unsigned char>(text[0]);
    const char32_t c = n > 0 ? decode(text, n) : byte;
    if (n == 0 || c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) ||
        (c < 0x80 && also.find(static_cast<char>(c)) != std::string_view::npos))
      appendEscape(out, "\\x%02X", static_cast<unsigned>(c));
    else if (bidiControl(c))
      appendEscape(out, "\\u%04X", static_cast<unsigned>(c));
    else
      out.append(text.substr(0, n));
    // An invalid byte is dropped alone, so that a valid sequence right after it is still
    // recognised.
    text.remove_prefix(n > 0 ? n : 1);
  }
  return out;
}

std::string htmlSafe(std::string_view text) {
  std::string out;
  for (char c : terminalSafe(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace tc
