#include "platform/dialog_box.h"

#include <gtest/gtest.h>

#include "support/fakes.h"

namespace tc {
namespace {

struct Drawn {
  std::vector<ImageOp> images;
  std::vector<TextOp> texts;
};

// Order is kept within each kind but lost between images and texts, so what is drawn over what can
// only be judged among images.
Drawn split(const std::vector<DrawOp>& ops) {
  Drawn d;
  for (const DrawOp& op : ops) {
    if (const auto* i = std::get_if<ImageOp>(&op)) d.images.push_back(*i);
    if (const auto* t = std::get_if<TextOp>(&op)) d.texts.push_back(*t);
  }
  return d;
}

// Each word takes eight characters with its blank, and a blank ends the text.
std::string words(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "palabra ";
  return s;
}

TEST(DialogBox, PanelFitsItsTextCentredOnTheScreen) {
  test::FixedMetrics metrics;  // 10 units a character, so a line holds 35 of them
  test::ManifestArt art;
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> lines;  ///< as drawn, one text op each
  };
  // The wrapped text has 30 + 1 + 10 = 41 characters, too many for 35. Four words of the long text
  // take 31 and a fifth would make 39, so its 400 words need 100 lines, of which 30 remain. A # at
  // the end still opens an empty last line.
  const std::vector<Case> cases = {
      {"empty notice: one blank line", "", {""}},
      {"one line", "Hola", {"Hola"}},
      {"# breaks lines", "Uno#Dos#", {"Uno", "Dos", ""}},
      {"wrapped at the panel's width", std::string(30, 'a') + " " + std::string(10, 'b'),
       {std::string(30, 'a'), std::string(10, 'b')}},
      {"cut to the screen, last line ending in an ellipsis", words(400),
       std::vector<std::string>(30, "palabra palabra palabra palabra")},
  };
  for (const Case& c : cases) {
    const DialogBox box = layoutDialog(metrics, art, c.text);
    const Drawn d = split(box.ops);
    // The shade over the whole screen, the panel's three slices, the button.
    ASSERT_EQ(d.images.size(), 5u) << c.what;
    const ImageOp& shade = d.images[0];
    EXPECT_EQ(shade.image->name(), "dialogo_sombra") << c.what;
    EXPECT_EQ(std::make_tuple(shade.x, shade.y, shade.w, shade.h), std::make_tuple(0., 0., 480., 800.))
        << c.what;
    EXPECT_LT(shade.alpha, 1) << c.what;
    // The middle is drawn after both ends, so list order differs from the frame numbers, which run
    // from top to bottom.
    const ImageOp &top = d.images[1], &bottom = d.images[2], &middle = d.images[3];
    EXPECT_EQ(std::make_tuple(top.frame, middle.frame, bottom.frame), std::make_tuple(0, 1, 2));
    // The middle covers the gap between the ends, reaching a little into each: no seam.
    EXPECT_LT(middle.y, top.y + top.h) << c.what;
    EXPECT_GT(middle.y, top.y) << c.what;
    EXPECT_GT(middle.y + middle.h, bottom.y) << c.what;
    EXPECT_LT(middle.y + middle.h, bottom.y + bottom.h) << c.what;
    const double panelTop = top.y, panelBottom = bottom.y + bottom.h;
    EXPECT_EQ(top.x, 40) << c.what;
    EXPECT_EQ(top.w, 400) << c.what;
    // The space above the panel must equal the space below it, with a margin for rounding.
    EXPECT_NEAR(panelTop, 800 - panelBottom, 1e-9) << c.what << ": not centred";
    EXPECT_GE(panelTop, 40) << c.what;

    ASSERT_EQ(d.texts.size(), c.lines.size()) << c.what;
    // Holds the height of the line before, so each line must lie lower than the last; after the
    // loop it is the last line's and serves the button check.
    double below = panelTop;
    for (size_t i = 0; i < d.texts.size(); ++i) {
      const TextOp& t = d.texts[i];
      std::string expected = c.lines[i];
      if (i + 1 == d.texts.size() && std::string(c.what).starts_with("cut")) expected += "…";
      EXPECT_EQ(t.text, expected) << c.what;
      // "Hola" is 40 units wide and so starts at (480 - 40) / 2 = 220.
      EXPECT_EQ(t.x, (480 - metrics.width(FontId::font1, t.text)) / 2) << c.what;
      EXPECT_GT(t.y, below) << c.what;
      below = t.y;
      EXPECT_EQ(t.font, FontId::font1);
      EXPECT_EQ(t.color, kWhite);
    }
    const ImageOp& button = d.images[4];
    EXPECT_EQ(button.image->name(), "dialogo_boton");
    // The area that takes presses has to be exactly the one drawn.
    EXPECT_EQ(std::make_tuple(box.button.x, box.button.y, box.button.w, box.button.h),
              std::make_tuple(button.x, button.y, button.w, button.h))
        << c.what;
    EXPECT_EQ(button.x, (480 - button.w) / 2) << c.what;
    EXPECT_GE(button.y, below + 20) << c.what << ": the button covers the text";
    EXPECT_LE(button.y + button.h, panelBottom - 20) << c.what;
  }
}

// Left and top edges belong to the box, right and bottom do not: 160 + 160 = 320 and 400 + 48 =
// 448 are already outside.
TEST(DialogBox, ButtonTakesPressesInsideIt) {
  const Box b{160, 400, 160, 48};
  EXPECT_TRUE(b.contains(160, 400));
  EXPECT_TRUE(b.contains(319.5, 447.5));
  EXPECT_FALSE(b.contains(320, 420));
  EXPECT_FALSE(b.contains(200, 448));
  EXPECT_FALSE(b.contains(159.9, 420));
}

}  // namespace
}  // namespace tc
