#include <gtest/gtest.h>

#include <functional>

#include "platform/draw.h"
#include "support/fakes.h"

namespace tc {
namespace {

std::string joined(const std::vector<TextLine>& lines) {
  std::string out;
  for (const TextLine& l : lines) out += "[" + l.text + "]@" + std::to_string(int(l.dy));
  return out;
}

TEST(TextLayout, WrapsAtBlanksAndHashes) {
  test::FixedMetrics m;
  struct Case {
    std::string text;
    std::optional<double> wrap;
    std::string lines;
  };
  const std::vector<Case> cases = {
      {"uno dos tres", std::nullopt, "[uno dos tres]@0"},
      {"uno#dos", std::nullopt, "[uno]@0[dos]@25"},
      {"uno##dos#", std::nullopt, "[uno]@0[]@25[dos]@50[]@75"},
      // "uno dos" is exactly 70 units: it fits a wrap of 70, not of 69.
      {"uno dos tres", 70, "[uno dos]@0[tres]@25"},
      {"uno dos tres", 69, "[uno]@0[dos]@25[tres]@50"},
      {"a extraordinariamente b", 50, "[a]@0[extraordinariamente]@25[b]@50"},
      {"extraordinariamente", 50, "[extraordinariamente]@0"},
      {"uno dos#tres cuatro", 80, "[uno dos]@0[tres]@25[cuatro]@50"},
      {"ñandú ñandú", 50, "[ñandú]@0[ñandú]@25"},
      {"", 50, "[]@0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(joined(layoutText(m, FontId::font1, c.text, c.wrap, 25)), c.lines) << c.text;
}

TEST(TextLayout, WidthIsTheWidestLine) {
  test::FixedMetrics m;
  EXPECT_EQ(textWidth(m, FontId::font1, ""), 0);
  EXPECT_EQ(textWidth(m, FontId::font1, "abc"), 30);
  EXPECT_EQ(textWidth(m, FontId::font1, "ab#abcde#a"), 50);
  EXPECT_EQ(textWidth(m, FontId::font1, "¡Año!"), 50);  // characters, not bytes
}

TEST(TextLayout, CentringUsesTheWidestLine) {
  test::FixedMetrics m;
  Canvas canvas(m);
  canvas.textCentred(10, "ab#abcdef");
  canvas.textCentred(30, std::string(60, 'x'));  // wider than the screen: x goes negative
  auto texts = test::ofKind<TextOp>(canvas.takeOps());
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].x, (480 - 60) / 2);
  EXPECT_EQ(texts[0].w, 60);
  EXPECT_EQ(texts[0].lines.size(), 2u);
  EXPECT_EQ(texts[0].lines[1].dy, 20);  // plain text steps by the font's line height
  EXPECT_EQ(texts[1].x, -60);
}

}  // namespace
}  // namespace tc

namespace tc {
namespace {

/// Fixed metrics that count how often they are asked.
class CountingMetrics : public test::FixedMetrics {
 public:
  double width(FontId f, std::string_view s) const override {
    ++calls;
    return FixedMetrics::width(f, s);
  }
  mutable int calls = 0;
};

TEST(CanvasLayouts, ATextDrawnInEveryFrameIsLaidOutOnce) {
  CountingMetrics m;
  Canvas c(m);
  const std::string magazine(2000000, '#');  // 2000001 empty lines: 80 MB of layout
  const std::string bigWords(3 << 20, 'x');  // a new layout in every frame
  for (int frame = 0; frame < 5; ++frame) {
    c.textCentred(300, magazine);
    c.textWrapped(16, 330, "Lluvia ligera en la costa", {460, 20});
    c.text(16, 360, bigWords + std::to_string(frame));
    c.takeOps();
    c.endFrame();
    if (frame == 1) m.calls = 0;
  }
  // In frames 2 to 4 only each frame's new text is measured, one line each. The magazine,
  // past the layout memory on its own, stays laid out for as long as it is drawn.
  EXPECT_EQ(m.calls, 3);
  std::vector<TextOp> texts = test::ofKind<TextOp>([&] {
    c.textCentred(300, magazine);
    return c.takeOps();
  }());
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].lines.size(), 2000001u);
  EXPECT_EQ(texts[0].x, 240);
  // Nor is it copied: the ops of the next frames share the characters the canvas keeps.
  c.textCentred(300, magazine);
  const std::vector<TextOp> again = test::ofKind<TextOp>(c.takeOps());
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].text.str().data(), texts[0].text.str().data());
  EXPECT_TRUE(again[0].text == magazine);
}

TEST(CanvasLayouts, PastTheirMemoryOnlyTheLayoutsOfTheLastTwoFramesStay) {
  CountingMetrics m;
  Canvas c(m);
  const std::string magazine(2000000, '#');  // 80 MB of layout: past the memory on its own
  auto frame = [&c](std::vector<std::string> texts) {
    for (const std::string& t : texts) c.text(16, 300, t);
    c.takeOps();
    c.endFrame();
  };
  frame({"Vieja"});                 // frame 0
  frame({"Reciente"});              // frame 1
  frame({magazine});                // frame 2: past the memory
  frame({magazine, "Otra"});        // frame 3: a new layout makes room
  m.calls = 0;
  frame({"Reciente", "Vieja"});     // frame 4
  EXPECT_EQ(m.calls, 1) << "Vieja, last drawn three frames ago, is laid out again";
}

// A layout found again by where the text's characters stand is taken only while they are the
// same: a string changed in place, at the same address and of the same length, is laid out
// anew, and one drawn from another string is found by its characters.
TEST(CanvasLayouts, AStringChangedInPlaceGetsItsOwnLayout) {
  CountingMetrics m;
  Canvas c(m);
  std::string town = "Nublado en la sierra";
  auto drawn = [&](const std::string& s) {
    c.text(16, 300, s);
    const std::vector<TextOp> texts = test::ofKind<TextOp>(c.takeOps());
    c.endFrame();
    return texts.at(0).lines[0].text;
  };
  EXPECT_EQ(drawn(town), "Nublado en la sierra");
  m.calls = 0;
  EXPECT_EQ(drawn(town), "Nublado en la sierra");
  EXPECT_EQ(m.calls, 0) << "found again";
  town[0] = 'n';
  EXPECT_EQ(drawn(town), "nublado en la sierra");
  const std::string copy = "Nublado en la sierra";
  m.calls = 0;
  EXPECT_EQ(drawn(copy), "Nublado en la sierra");
  EXPECT_EQ(m.calls, 0) << "found by its characters";
}

TEST(CanvasLayouts, EachFontKeepsLayoutsOfItsOwn) {
  // Letters 10 units wide in font1, 20 in font2, 30 in font3: a layout taken for the wrong
  // font has the wrong width and breaks.
  struct PerFontMetrics : FontMetrics {
    double width(FontId f, std::string_view s) const override {
      return test::FixedMetrics().width(f, s) * (static_cast<int>(f) + 1);
    }
    double lineHeight(FontId) const override { return 20; }
  };
  PerFontMetrics m;
  Canvas c(m);
  for (int frame = 0; frame < 2; ++frame) {
    std::vector<std::string> drawn;
    for (FontId f : {FontId::font1, FontId::font3, FontId::font1}) {
      c.setFont(f);
      c.textCentred(100, "Nublado");
      c.textWrapped(16, 200, "Lluvia ligera", {200, 20});
    }
    for (const TextOp& t : test::ofKind<TextOp>(c.takeOps()))
      drawn.push_back(std::string(fontName(t.font)) + " x " + std::to_string(int(t.x)) + " w " +
                      std::to_string(int(t.w)) + " " +
                      joined({t.lines.begin(), t.lines.end()}));
    c.endFrame();
    EXPECT_EQ(drawn, (std::vector<std::string>{
                         "font1 x 205 w 70 [Nublado]@0",
                         "font1 x 16 w 130 [Lluvia ligera]@0",
                         "font3 x 135 w 210 [Nublado]@0",
                         "font3 x 16 w 180 [Lluvia]@0[ligera]@20",
                         "font1 x 205 w 70 [Nublado]@0",
                         "font1 x 16 w 130 [Lluvia ligera]@0",
                     }))
        << "frame " << frame;
  }
}

}  // namespace
}  // namespace tc

namespace tc {
namespace {

// A layout the element keeps is drawn without its text being read: the same op as the text
// drawn plainly, found by no compare and no measure, until the element forgets it or draws
// it in another font.
TEST(CanvasLayouts, AKeptLayoutIsDrawnWithoutReadingItsText) {
  CountingMetrics m;
  Canvas c(m);
  KeptLayout kept;
  auto drawn = [&](std::string_view s) {
    c.text(16, 300, s, kept);
    const std::vector<TextOp> texts = test::ofKind<TextOp>(c.takeOps());
    c.endFrame();
    return std::string(fontName(texts.at(0).font)) + " " + texts.at(0).text.str() + " w " +
           std::to_string(int(texts.at(0).w));
  };
  c.text(16, 300, "Costa Norte");
  const TextOp plain = test::ofKind<TextOp>(c.takeOps()).at(0);
  EXPECT_EQ(drawn("Costa Norte"), "font1 Costa Norte w 110");
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* text;
    const char* shown;
    bool measured;
  };
  const std::vector<Step> steps = {
      {"kept", [] {}, "Costa Norte", "font1 Costa Norte w 110", false},
      {"the text is not read while kept", [] {}, "Sierra", "font1 Costa Norte w 110", false},
      {"forgotten", [&] { kept.forget(); }, "Sierra", "font1 Sierra w 60", true},
      {"another font", [&] { c.setFont(FontId::font2); }, "Valle", "font2 Valle w 50", true},
      {"kept in that font", [] {}, "Otro", "font2 Valle w 50", false},
  };
  for (const Step& s : steps) {
    s.change();
    m.calls = 0;
    EXPECT_EQ(drawn(s.text), s.shown) << s.what;
    EXPECT_EQ(m.calls > 0, s.measured) << s.what;
  }
  c.setFont(FontId::font1);
  kept.forget();
  c.text(16, 300, "Costa Norte", kept);
  const TextOp keptOp = test::ofKind<TextOp>(c.takeOps()).at(0);
  EXPECT_EQ(keptOp.lines.identity(), plain.lines.identity()) << "the canvas's own layout";
  EXPECT_EQ(keptOp.x, plain.x);
  EXPECT_EQ(keptOp.step, plain.step);
}

}  // namespace
}  // namespace tc
