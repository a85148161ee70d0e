/*
 * Checks how numbered text lines with prefix marks turn into draw ops, a screen fill and picture
 * choices. The table tests write lines into a model, run drawNewsLines on a canvas with fixed text
 * widths and compare the ops as strings; the colour and image lookups and the character helpers
 * are called directly. The NewsScreen tests put lines in the model, call start() and look at whole
 * frames, above all at what carries over between them: the fill does, while colour, font and row
 * step do not.
 */
#include "screens/publications/news.h"

#include <gtest/gtest.h>

#include <map>

#include "feed/image_sections.h"
#include "support/harness.h"
#include "screens/publications/line_markup.h"

namespace tc {
namespace {

using Lines = std::map<int, std::string>;
using Ops = std::vector<std::string>;

/// The magazine's lines drawn on their own, with every bank picture arrived at 100 x 50.
struct MarkupRig {
  test::FixedMetrics metrics;
  test::ManifestArt manifests;
  // Made from `manifests`, so it has to stay declared after it: members are initialised in the
  // order of their declaration.
  MarkupArt art = markupArt(manifests);
  ContentModel model;
  ImageBank bank;

  // Fills the bank with 49 pictures, seven for each letter. None begins with b, h or e, so the
  // sizes expected for those, such as 480x40 for b9, cannot come from the bank.
  MarkupRig() {
    for (char section : std::string_view("csntdip"))
      for (int k = 1; k <= 7; ++k) {
        const std::string name = section + std::to_string(k);
        bank.handles[name] = std::make_shared<test::FakeImage>(name, 100, 50);
      }
  }

  /// Draws `lines` and returns the ops and the fill that the lines asked for.
  std::pair<Ops, std::optional<Color>> draw(const Lines& lines) {
    // Writes only the given indices, so lines from an earlier call on the same rig would stay in
    // the model; the table tests therefore make a new rig for each case.
    for (const auto& [n, text] : lines) model.arraynoticia[static_cast<size_t>(n)] = text;
    Canvas c(metrics);
    std::optional<Color> fill = drawNewsLines(c, model, bank, art);
    return {test::describe(c.takeOps()), fill};
  }
};

TEST(NewsMarkup, LinesAndTheOpsTheyDraw) {
  // Sixty letters of 10 units are 600 wide, so centred on 240 they start at 240 - 300 = -60.
  const std::string wide(60, 'x');
  struct Case {
    const char* what;
    // Keyed by line number, so a case can leave gaps: an absent line draws nothing but still takes
    // up its row.
    Lines lines;
    // In drawing order: where a line has both, its image or separator comes before its text.
    Ops ops;
  };
  const std::vector<Case> cases = {
      {"all lines empty", {}, {}},
      {"plain lines on the first and the last line",
       {{1, "Hola"}, {110, "Fin"}},
       {"\"Hola\" 16,305 font1 #FFFF00 wrap 460 step 20",
        "\"Fin\" 16,3030 font1 #FFFF00 wrap 460 step 20"}},
      {"hidden lines", {{1, "#oculto .centro"}, {2, "#"}, {3, "#%15"}}, {}},
      {"single prefix characters", {{1, "@"}, {2, "+"}, {3, "*"}, {4, "%"}, {5, "$"}}, {}},
      {"a font letter alone sets font and row step for later lines",
       {{1, "+B"}, {2, "texto"}},
       {"\"texto\" 16,330 font2 #FFFF00 wrap 460 step 20"}},
      {"a colour code alone colours later lines",
       {{1, "%03"}, {2, "azul"}},
       {"\"azul\" 16,330 font1 #0000FF wrap 460 step 20"}},
      {"+# and +. show nothing", {{1, "+#oculto"}, {2, "+.no centrado"}}, {}},
      {"+A then @: image on the fixed row, text on the body row of step 35",
       {{10, "+A_Titular"}, {11, "@b0Texto"}},
       {"\"Titular\" 16,630 font3 #FFFF00 wrap 460 step 20", "image b0 0,555 480x32",
        "\"Texto\" 16,665 font3 #FFFF00 wrap 460 step 20"}},
      {"+D on line 40 lies above the fixed row of line 20",
       {{40, "+D Nota"}},
       {"\"Nota\" 16,760 font4 #FFFF00 wrap 460 step 20"}},
      {"a second character outside the font letters keeps the leading blank",
       {{1, "+F texto"}, {2, "+a baja"}},
       {"\" texto\" 16,305 font1 #FFFF00 wrap 460 step 20",
        "\" baja\" 16,330 font1 #FFFF00 wrap 460 step 20"}},
      {"%15 colours its own rest and every later prefix text",
       {{1, "%15Rojo"}, {2, ".Centro"}, {3, ">Derecha"}, {4, "/Giro"}, {5, "[Sube"},
        {6, "]Borde"}},
       {"\"Rojo\" 16,305 font1 #FF0000 wrap 460 step 20", "\"Centro\" 210,330 font1 #FF0000",
        "\"Derecha\" 390,355 font1 #FF0000",
        "\"Giro\" 16,380 font1 #FF0000 wrap 480 step 1 angle 45",
        "\"Sube\" 10,405 font1 #FF0000 wrap 480 step 1 angle 90",
        "\"Borde\" 440,430 font1 #FF0000 wrap 480 step 1 angle 90"}},
      {"%09 and %16 are the same light grey",
       {{1, "%09a"}, {2, "%16b"}},
       {"\"a\" 16,305 font1 #C0C0C0 wrap 460 step 20",
        "\"b\" 16,330 font1 #C0C0C0 wrap 460 step 20"}},
      {"pairs outside the tables change nothing and keep their rest",
       {{1, "@zzuno"}, {2, "@S1dos"}, {3, "%20tres"}, {4, "%1 cuatro"}, {5, "$99cinco"},
        {6, "*9seis"}, {7, "*0"}, {8, "@t6siete"}, {9, "%00ocho"}},
       {"\"uno\" 16,305 font1 #FFFF00 wrap 460 step 20",
        "\"dos\" 16,330 font1 #FFFF00 wrap 460 step 20",
        "\"tres\" 16,355 font1 #FFFF00 wrap 460 step 20",
        "\"cuatro\" 16,380 font1 #FFFF00 wrap 460 step 20",
        "\"cinco\" 16,405 font1 #FFFF00 wrap 460 step 20",
        "\"seis\" 16,430 font1 #FFFF00 wrap 460 step 20",
        "\"siete\" 16,480 font1 #FFFF00 wrap 460 step 20",
        "\"ocho\" 16,505 font1 #FFFF00 wrap 460 step 20"}},
      {"image codes and their x",
       {{1, "@c1"}, {2, "@s7"}, {3, "@t5"}, {4, "@n1"}, {5, "@d5"}, {6, "@i1"}, {7, "@p5"},
        {8, "@b9"}, {9, "@h5"}, {10, "@e0"}, {11, "@tt"}, {12, "@ts"}, {13, "*3"}},
       {"image c1 20,305 100x50", "image s7 20,330 100x50", "image t5 20,355 100x50",
        "image n1 20,380 100x50", "image d5 20,405 100x50", "image i1 20,430 100x50",
        "image p5 0,455 100x50", "image b9 0,480 480x40", "image h5 20,505 324x40",
        "image e0 20,530 64x64", "image t 20,555 64x64", "image s 20,580 64x64",
        "image n3 20,605 100x50"}},
      {"separator lines and the text after them",
       {{1, "-Uno"}, {2, "="}},
       {"line 0..480 @320", "\"Uno\" 16,305 font1 #FFFF00 wrap 460 step 20", "line 0..480 @345",
        "line 0..480 @348"}},
      {"a centred text wider than 480 runs past both edges",
       {{1, "." + wide}},
       {"\"" + wide + "\" -60,305 font1 #FFFF00"}},
      {"a centred text with a break is placed as a block",
       {{1, ".ab#abcd"}, {2, ">ab#abcd"}},
       {"\"ab#abcd\" 220,305 font1 #FFFF00 dy 0,20", "\"ab#abcd\" 420,330 font1 #FFFF00 dy 0,20"}},
      {"a rotated text with a break puts its lines 1 apart",
       {{1, "[uno#dos"}},
       {"\"uno#dos\" 10,305 font1 #FFFF00 wrap 480 step 1 angle 90 dy 0,1"}},
      {"body text on line 110 with row step 35",
       {{1, "+A"}, {110, "fin"}},
       {"\"fin\" 16,4130 font3 #FFFF00 wrap 460 step 20"}},
      {"characters are counted as letters, never as bytes",
       {{1, ".ñandú"}, {2, "+Añoño"}, {3, "@ñ1x"}, {4, "*ñy"}, {5, "ñu"}, {6, "+"},
        {7, "%é"}},
       {"\"ñandú\" 215,305 font1 #FFFF00", "\"oño\" 16,350 font3 #FFFF00 wrap 460 step 20",
        "\"x\" 16,385 font3 #FFFF00 wrap 460 step 20",
        "\"y\" 16,420 font3 #FFFF00 wrap 460 step 20",
        "\"ñu\" 16,455 font3 #FFFF00 wrap 460 step 20"}},
  };
  for (const Case& c : cases) {
    MarkupRig rig;
    EXPECT_EQ(rig.draw(c.lines).first, c.ops) << c.what;
  }
}

TEST(NewsMarkup, FillOfTheLastColourLine) {
  struct Case {
    Lines lines;
    std::optional<Color> fill;
  };
  const std::vector<Case> cases = {
      {{}, std::nullopt},
      {{{1, "$05"}}, Color{0xFF, 0x00, 0xFF}},
      {{{1, "$05"}, {60, "$13 naranja"}}, Color{0xFF, 0xA0, 0x40}},
      {{{1, "$05"}, {2, "$99"}, {3, "$"}, {4, "#$15"}}, Color{0xFF, 0x00, 0xFF}},
  };
  for (const Case& c : cases) {
    MarkupRig rig;
    EXPECT_EQ(rig.draw(c.lines).second, c.fill) << ::testing::PrintToString(c.lines);
  }
}

TEST(NewsMarkup, PendingAndMissingPicturesKeepTheLine) {
  MarkupRig rig;
  // This handle exists but has no size yet: its image op is still issued, as 0x0, and the text
  // keeps its row.
  rig.bank.handles["s2"] = std::make_shared<test::FakeImage>("s2", 0, 0);
  // Without a handle the image op is left out, yet the rest of the line is drawn at 330 as usual.
  rig.bank.handles.erase("s3");
  EXPECT_EQ(rig.draw({{1, "@s2pendiente"}, {2, "@s3sin red"}}).first,
            (Ops{"image s2 20,305 0x0", "\"pendiente\" 16,305 font1 #FFFF00 wrap 460 step 20",
                 "\"sin red\" 16,330 font1 #FFFF00 wrap 460 step 20"}));
}

TEST(NewsMarkup, ColourTableRowByRow) {
  const std::vector<std::pair<std::string, Color>> rows = {
      {"01", {0x00, 0xFF, 0xFF}}, {"02", {0x00, 0x00, 0x00}}, {"03", {0x00, 0x00, 0xFF}},
      {"04", {0x40, 0x40, 0x40}}, {"05", {0xFF, 0x00, 0xFF}}, {"06", {0x80, 0x80, 0x80}},
      {"07", {0x00, 0x80, 0x00}}, {"08", {0x00, 0xFF, 0x00}}, {"09", {0xC0, 0xC0, 0xC0}},
      {"10", {0x80, 0x00, 0x00}}, {"11", {0x00, 0x00, 0x80}}, {"12", {0x80, 0x80, 0x00}},
      {"13", {0xFF, 0xA0, 0x40}}, {"14", {0x80, 0x00, 0x80}}, {"15", {0xFF, 0x00, 0x00}},
      {"16", {0xC0, 0xC0, 0xC0}}, {"17", {0x00, 0x80, 0x80}}, {"18", {0xFF, 0xFF, 0xFF}},
      {"19", {0xFF, 0xFF, 0x00}},
  };
  for (const auto& [code, colour] : rows)
    EXPECT_EQ(markupColour(code), std::optional<Color>(colour)) << code;
  // A code is exactly two digits from 01 to 19. A lenient number parser would read "+1" or " 1" as
  // 1, so these entries show that the whole code has to match.
  for (std::string_view code : {"", "1", "00", "20", "99", "1 ", " 1", "0a", "019", "+1", "-1"})
    EXPECT_EQ(markupColour(code), std::nullopt) << "\"" << code << "\"";
}

TEST(NewsMarkup, ImageTableRowByRow) {
  struct Family {
    char letter;
    // Inclusive range of the digits that name a picture; the remaining digits must give nothing.
    char first, last;
    bool fromBank;
    double x;
  };
  // The bank's families are the image sections, slots 1 to their count; then the app's own.
  std::vector<Family> families;
  // Slots and x are taken from kImageSections itself, so a change there moves the expectation with
  // it; the three families added below are written out by hand.
  for (const ImageSection& s : kImageSections)
    families.push_back({s.letter, '1', static_cast<char>('0' + s.slots), true, s.markupX});
  families.insert(families.end(), {{'b', '0', '9', false, 0},
                                   {'h', '0', '9', false, 20},
                                   {'e', '0', '9', false, 20}});
  for (const Family& f : families)
    for (char digit = '0'; digit <= '9'; ++digit) {
      // Braces make a string of these two characters; with parentheses the letter would be taken
      // as a repeat count for the digit.
      const std::string code{f.letter, digit};
      const auto img = markupImage(code);
      if (digit < f.first || digit > f.last) {
        EXPECT_EQ(img, std::nullopt) << code;
        continue;
      }
      // Stops here on an empty result, which must not be dereferenced below.
      ASSERT_TRUE(img) << code;
      EXPECT_EQ(img->name, code);
      EXPECT_EQ(img->fromBank, f.fromBank) << code;
      EXPECT_EQ(img->x, f.x) << code;
    }
  // After t, a digit names a bank picture and one of these letters an icon of the app: "t5" keeps
  // its name, while "tt" gives "t".
  for (std::string_view sky : {"tt", "th", "tn", "tv", "tr", "ts"}) {
    const auto img = markupImage(sky);
    ASSERT_TRUE(img) << sky;
    EXPECT_EQ(img->name, sky.substr(1)) << "the large icon of the sky code";
    EXPECT_FALSE(img->fromBank) << sky;
    EXPECT_EQ(img->x, 20) << sky;
  }
  for (std::string_view code : {"", "c", "C1", "S1", "TT", "tT", "Tt", "tx", "te", "t", "ht",
                                "cc", "1c", "s10", "x1", " s1"})
    EXPECT_EQ(markupImage(code), std::nullopt) << "\"" << code << "\"";
}

// In UTF-8 ñ and ú take two bytes each, so dropping one byte would cut "ñandú" inside its first
// letter. Dropping more than there is, or asking past the end, gives an empty string.
TEST(NewsMarkup, CharacterCounting) {
  EXPECT_EQ(dropChars("ñandú", 1), "andú");
  EXPECT_EQ(dropChars("ab", 3), "");
  EXPECT_EQ(charAt("añ", 1), "ñ");
  EXPECT_EQ(charAt("a", 1), "");
  EXPECT_EQ(charAt("", 0), "");
}

/// The screen in the runtime: the header, the fill kept across frames and the ornament.
struct NewsScreen : ::testing::Test {
  test::ScreenRig p{"notisias_semanales2", makeTxLenguajeArray};

  // Runs before the test body, so the header's first text is set by the time a test calls start().
  void SetUp() override { p.rig.state.model.estado = "Sonora"; }
};

TEST_F(NewsScreen, HeaderAndOrnamentAroundTheLines) {
  p.rig.state.model.arraynoticia[1] = "Hola";
  p.start();
  const Ops ops = test::describe(p.frame().ops);
  EXPECT_EQ(ops, (Ops{
                     "\"Sonora\" 210,110 font1 #FFFFFF",
                     "\"5 de Marzo de 2026\" 150,135 font1 #FFFFFF",
                     "\"ZuduDuvod\" 195,165 font3 #FFFF00",
                     "\"En esta sección encontraras una revista en su totalidad enfocada al "
                     "clima con variados temas de tu interes.\" 16,210 font2 #FFFFFF wrap 450 "
                     "step 20 dy 0,20,40",
                     "line 0..480 @285",
                     "line 0..480 @288",
                     "\"Hola\" 16,305 font1 #FFFF00 wrap 460 step 20",
                     "image h5 78,3055 324x40",
                 }));
}

TEST_F(NewsScreen, MarkupStateStartsOverEveryFrame) {
  p.rig.state.model.arraynoticia[1] = "Hola";
  p.rig.state.model.arraynoticia[2] = "+A";
  p.rig.state.model.arraynoticia[3] = "%15rojo";
  p.start();
  for (int f = 0; f < 2; ++f) {
    const auto texts = test::ofKind<TextOp>(p.frame().ops);
    // Four header texts, then "Hola" and "rojo"; the bare +A draws none. The indices below rely on
    // this count.
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[4].color, kYellow) << "frame " << f;
    EXPECT_EQ(texts[4].font, FontId::font1) << "frame " << f;
    EXPECT_EQ(texts[4].y, 305) << "frame " << f;
    EXPECT_EQ(texts[5].color, kRed) << "frame " << f;
    EXPECT_EQ(texts[5].y, 280 + 35 * 3) << "frame " << f;
    EXPECT_EQ(texts[0].color, kWhite) << "the header is white in every frame";
  }
}

// A fill found while the lines are drawn takes effect one frame later: first black, then the blue
// of $03, which as the later line wins over $15.
TEST_F(NewsScreen, FillFromTheFrameAfterAndKeptWhileShown) {
  p.rig.state.model.arraynoticia[5] = "$15";
  p.rig.state.model.arraynoticia[9] = "$03";
  p.start();
  EXPECT_EQ(p.frame().fill, kBlack) << "the screen's own fill in the first frame";
  EXPECT_EQ(p.frame().fill, (Color{0x00, 0x00, 0xFF}));
  EXPECT_EQ(p.frame().fill, (Color{0x00, 0x00, 0xFF}));
  p.frame({test::back()});
  EXPECT_EQ(p.frame().fill, kBlack) << "other screens keep their own fill";
}

}  // namespace
}  // namespace tc
