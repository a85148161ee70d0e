#pragma once
#include <string>
#include <string_view>

namespace tc {

/// Text from outside the app (a feed, a file name, a link) made safe to write to a terminal:
/// the characters a terminal acts on instead of showing are written out as escapes, so that
/// no feed can move the cursor, retitle or clear the window, or turn the rest of a line round.
/// - C0 controls, DEL and bytes that are not valid UTF-8 as \xNN (their byte);
/// - the C1 controls U+0080 to U+009F as \xNN (their code point), since a terminal takes
///   U+009B for the two bytes ESC [;
/// - the bidirectional embeddings, overrides and isolates (U+202A to U+202E, U+2066 to
///   U+2069) as \uNNNN.
/// The characters in `also` are written as \xNN too (quotes and the backslash where the text
/// stands in quotes). Everything else stays as it is.
std::string terminalSafe(std::string_view text, std::string_view also = {});

/// The same text made safe for an HTML page: escaped as terminalSafe() does, and "&", "<",
/// ">", '"' and "'" written as character references, so that it can stand in an element or
/// in a quoted attribute.
std::string htmlSafe(std::string_view text);

}  // namespace tc
