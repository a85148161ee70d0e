#pragma once
#include <cstddef>
#include <string>
#include <string_view>

/// UTF-8, the one encoding of every text inside the app: the feed reader turns what the
/// publisher wrote into it, and the trace, the renderer and the news markup walk it.
namespace tc::utf8 {

/// Byte length of the valid UTF-8 sequence that starts `s`, or 0 when none does: empty text,
/// a continuation byte, a sequence cut short, an overlong form, a surrogate or a code point
/// above U+10FFFF.
size_t validLength(std::string_view s);

/// How many bytes at the start of `s` are valid UTF-8 (all of them for valid text).
size_t validPrefix(std::string_view s);

/// Characters in `s`: the bytes that are not continuation bytes.
size_t count(std::string_view s);

/// Byte length of the character that starts at byte `i` of `s`: that byte and the
/// continuation bytes after it.
size_t charLength(std::string_view s, size_t i);

/// Byte offset of character `count` (counted from 0), or s.size() when `s` holds fewer.
size_t offset(std::string_view s, size_t count);

/// Appends the code point `c`, U+0000 to U+FFFF, as UTF-8.
void append(std::string& out, char32_t c);

}  // namespace tc::utf8
