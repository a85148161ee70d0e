/*
 * Pins the visible spelling that terminalSafe and htmlSafe give to control bytes, C1 characters,
 * some bidi controls and malformed UTF-8, while other valid text passes unchanged. htmlSafe is
 * also held to entities for markup.
 */
#include "platform/safe_text.h"

#include <gtest/gtest.h>

namespace tc {
namespace {

TEST(SafeText, EscapesWhatATerminalActsOn) {
  // Literals are split where the next letter is a hex digit, which the escape before it would
  // swallow. The NUL row passes its length, 5, because a plain C string would end at the zero.
  const std::pair<std::string, std::string> cases[] = {
      {"Nublado, 21 \xC2\xB0" "C", "Nublado, 21 \xC2\xB0" "C"},  // accents and symbols stay
      {"a\tb\nc\rd", "a\\x09b\\x0Ac\\x0Dd"},
      {"\x1B]0;x\x07\x1B[2J", "\\x1B]0;x\\x07\\x1B[2J"},            // retitles, clears
      {std::string("nul\0!", 5), "nul\\x00!"},
      {"del\x7F", "del\\x7F"},
      {"csi\xC2\x9B" "2J", "csi\\x9B2J"},                            // U+009B, C1
      {"\xC2\x80\xC2\x9F\xC2\xA0", "\\x80\\x9F\xC2\xA0"},            // C1's ends; U+00A0 stays
      {"abc\xE2\x80\xAE" "cba", "abc\\u202Ecba"},                    // right-to-left override
      {"\xE2\x80\xAA\xE2\x81\xA6\xE2\x81\xA9\xE2\x80\x8F",
       "\\u202A\\u2066\\u2069\xE2\x80\x8F"},                         // a plain RTL mark stays
      {"raw \x9B and \xFF", "raw \\x9B and \\xFF"},                  // not UTF-8
      {"cut \xE2\x80", "cut \\xE2\\x80"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(terminalSafe(text), shown) << shown;
  // The second argument names further characters to escape, here the quote and the backslash.
  EXPECT_EQ(terminalSafe("say \"hi\\\"", "\"\\"), "say \\x22hi\\x5C\\x22");
}

TEST(SafeText, HtmlAlsoEscapesMarkup) {
  EXPECT_EQ(htmlSafe("<b a='1' b=\"2\">&amp;</b>"),
            "&lt;b a=&#39;1&#39; b=&quot;2&quot;&gt;&amp;amp;&lt;/b&gt;");
  EXPECT_EQ(htmlSafe("x\x1B[2J\xE2\x80\xAEy"), "x\\x1B[2J\\u202Ey");
}

}  // namespace
}  // namespace tc
