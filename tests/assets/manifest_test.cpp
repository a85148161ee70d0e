/*
 * Feeds lines of an art manifest to parseManifest and compares what comes back, both the entries
 * and the error texts. Accepted entries pass through describe, which flattens one into a single
 * string, so a wrong field shows up as a readable difference. One test parses single lines, where
 * a line gives either one entry or one error. The other parses a whole text and shows that a bad
 * line is left out without stopping the lines after it, and that skipped lines still count in the
 * reported line number.
 */
#include "assets/manifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tc {
namespace {

/// An entry as one line: "name file WxHxframes", then the label when it has one.
std::string describe(const ArtEntry& e) {
  std::string out = e.name + " " + e.file + " " + std::to_string(e.frameWidth) + "x" +
                    std::to_string(e.frameHeight) + "x" + std::to_string(e.frames);
  // The label is optional, and an entry without one ends after the frame count. An empty label
  // text still prints as "", so "no label" and "label without text" stay distinct.
  if (e.label)
    out += std::string(" ") + fontName(e.label->font) + " " + toHex(e.label->color) + " " +
           std::to_string(int(e.label->x)) + "," + std::to_string(int(e.label->y)) + " \"" +
           e.label->text + "\"";
  return out;
}

TEST(ArtManifest, EachLineAsTheReaderTakesIt) {
  struct Case {
    const char* line;
    const char* entry;  ///< nullptr: a bad line, reported and left out
  };
  // The label text is the rest of the line, so the double blank in "NOTICIAS  DEL CLIMA" survives,
  // while a carriage return at the end is dropped. Between the other fields tabs and repeated
  // blanks count as one separator. A colour needs "#" and exactly six hex digits: "FFFFFFF" has
  // the right length of seven but no "#", so it is refused.
  const Case cases[] = {
      {"e1 e1.svg 64 64 1", "e1 e1.svg 64x64x1"},
      {"m0 m0.svg 16 16 10", "m0 m0.svg 16x16x10"},
      {"botonsatelite botonsatelite.svg 148 172 1 font2 #FFFFFF 34 134 Satélite",
       "botonsatelite botonsatelite.svg 148x172x1 font2 #FFFFFF 34,134 \"Satélite\""},
      {"b0 b0.svg 480 32 1 font4 #ffa040 24 7 NOTICIAS  DEL CLIMA",
       "b0 b0.svg 480x32x1 font4 #FFA040 24,7 \"NOTICIAS  DEL CLIMA\""},
      {"h h.svg 8 8 1 font5 #00FF00 1 2", "h h.svg 8x8x1 font5 #00FF00 1,2 \"\""},
      {"\tv  v.svg   8 8 1  ", "v v.svg 8x8x1"},
      {"r r.svg 8 8 1 font2 #FFFFFF 1 1 Radar\r", "r r.svg 8x8x1 font2 #FFFFFF 1,1 \"Radar\""},
      {"r r.svg 0 8 1", nullptr},
      {"r r.svg 8 -8 1", nullptr},
      {"r r.svg 8 8 0", nullptr},
      {"r r.svg 8 8", nullptr},
      {"r r.svg 8x 8 1", nullptr},
      {"r r.svg 8 8 1 font6 #FFFFFF 1 1 x", nullptr},
      {"r r.svg 8 8 1 font2 #FFFFF 1 1 x", nullptr},
      {"r r.svg 8 8 1 font2 #FFFFFFF 1 1 x", nullptr},
      {"r r.svg 8 8 1 font2 FFFFFFF 1 1 x", nullptr},
      {"r r.svg 8 8 1 font2 #GG0000 1 1 x", nullptr},
      {"r r.svg 8 8 1 font2 #FFFFFF 1", nullptr},
      {"r r.svg 8 8 1 font2", nullptr},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    const std::vector<ArtEntry> entries = parseManifest(c.line, "art/ui", &errors);
    std::vector<std::string> got;
    for (const ArtEntry& e : entries) got.push_back(describe(e));
    if (c.entry) {
      EXPECT_EQ(got, std::vector<std::string>{c.entry}) << c.line;
      EXPECT_TRUE(errors.empty()) << c.line;
      // EXPECT_EQ does not stop the test, so entries can still be empty here after a failure, and
      // entries[0] must not be read then.
      if (!entries.empty()) {
        EXPECT_EQ(entries[0].folder, "art/ui");
      }
    } else {
      EXPECT_TRUE(got.empty()) << c.line;
      // Each case is parsed as a text of its own, so the bad line is number 1 in every one. The
      // path in the message is built from the folder argument.
      EXPECT_EQ(errors, std::vector<std::string>{"art/ui/manifest.txt:1: bad line"}) << c.line;
    }
  }
}

TEST(ArtManifest, CommentsAndBlankLinesAreSkippedButCounted) {
  std::vector<std::string> errors;
  const std::vector<ArtEntry> entries = parseManifest(
      "# name file.svg frameWidth frameHeight frames [label]\n"
      "\n"
      "   \n"
      "  # an indented comment\n"
      "a a.svg 1 2 3\n"
      "roto\n"
      "b b.svg 4 5 6",  // the last line without its line end
      "art/x", &errors);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(describe(entries[0]), "a a.svg 1x2x3");
  EXPECT_EQ(describe(entries[1]), "b b.svg 4x5x6");
  EXPECT_EQ(errors, std::vector<std::string>{"art/x/manifest.txt:6: bad line"});
}

}  // namespace
}  // namespace tc
