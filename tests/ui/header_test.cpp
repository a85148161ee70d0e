/*
 * Checks the Spanish date texts, the content header and the separator lines by what they draw.
 * headerScreen wraps the header and footer calls in one drawing element, and the tests run a frame
 * and read the recorded text, line and image operations. Positions in those records are content
 * coordinates, so what scrolls keeps its y and what is fixed on the display moves with the view
 * top. The fake font is 10 units a character, from which the expected x values follow.
 */
#include "ui/header.h"

#include <gtest/gtest.h>

#include "feed/app_state.h"
#include "support/harness.h"

namespace tc {
namespace {

using test::Harness;

TEST(Dates, LongAndShortSpanishDates) {
  struct Case {
    LocalDate date;
    const char* longText;
    const char* shortText;
  };
  // Dates are day, month, year, and days are not padded with a zero. A month outside 1 to 12 gives
  // a single space as its name, so the long form has three spaces in a row: one from the name and
  // one on each side.
  const Case cases[] = {
      {{1, 1, 2026}, "1 de Enero de 2026", "1/Enero/2026"},
      {{5, 3, 2026}, "5 de Marzo de 2026", "5/Marzo/2026"},
      {{31, 12, 1999}, "31 de Diciembre de 1999", "31/Diciembre/1999"},
      {{9, 9, 2030}, "9 de Septiembre de 2030", "9/Septiembre/2030"},
      {{2, 13, 2026}, "2 de   de 2026", "2/ /2026"},
      {{2, 0, 2026}, "2 de   de 2026", "2/ /2026"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(longDate(c.date), c.longText);
    EXPECT_EQ(shortDate(c.date), c.shortText);
  }
}

/// A screen whose drawing element draws the content header with `title`, then a footer.
std::vector<ScreenDef> headerScreen(const ContentModel& model, std::string title) {
  // The element is copied into the builder with its own title, but the model is kept by reference:
  // it must outlive the app, and changes to it show in the next frame drawn.
  Element e;
  e.name = "content";
  // The footer image is fetched once at creation and kept in the element, where the draw handler
  // finds it by its type.
  e.onCreate = [](Element& self, App& app) { self.hold(footerOrnament(app)); };
  e.onDraw = [&model, title](Element& self, App& app) {
    // A font and colour that the header does not use are set first, so it passes only if it sets
    // its own.
    app.canvas().setFont(FontId::font3);
    app.canvas().setColor(kYellow);
    drawContentHeader(app, model, title);
    drawFooterOrnament(app.canvas(), self.held<ImagePtr>(), 1500);
  };
  return {test::screenOf("s", [e](App&) { return std::vector<Element>{e}; })};
}

TEST(ContentHeader, DrawsRegionTitleLineAndDateCentredInWhiteFont1) {
  Harness h;
  h.rig.state.model.estado = "Tarvik Norte";
  h.start(headerScreen(h.rig.state.model, "Datos climaticos adicionales"));
  FrameRecord rec = h.step();
  auto texts = test::ofKind<TextOp>(rec.ops);
  ASSERT_EQ(texts.size(), 3u);
  struct Want {
    const char* text;
    double y;
  };
  // The date is the one the rig's clock starts with; the test does not set it.
  const Want want[] = {{"Tarvik Norte", 120},
                       {"Datos climaticos adicionales", 150},
                       {"5 de Marzo de 2026", 200}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(texts[i].text, want[i].text);
    EXPECT_EQ(texts[i].y, want[i].y);
    // Centred on the 480 wide display: "Tarvik Norte" has 12 characters, so it is 120 wide and
    // starts at (480 - 120) / 2 = 180.
    EXPECT_EQ(texts[i].x, (480 - 10.0 * texts[i].lines[0].text.size()) / 2) << want[i].text;
    EXPECT_EQ(texts[i].font, FontId::font1);
    EXPECT_EQ(texts[i].color, kWhite);
  }
  auto lines = test::ofKind<LineOp>(rec.ops);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].y, 190);
  EXPECT_EQ(lines[0].x0, 0);
  EXPECT_EQ(lines[0].x1, 480);
  EXPECT_EQ(lines[0].from, kLime);
  EXPECT_EQ(lines[0].to, kGreen);
  // Read after the footer has been drawn too, so neither call may put back the font3 and yellow
  // set before them.
  EXPECT_EQ(h.app->canvas().font(), FontId::font1) << "left in force";
  EXPECT_EQ(h.app->canvas().color(), kWhite);
}

TEST(ContentHeader, WideTitleStartsLeftOfTheEdgeAndAFooterStaysInContent) {
  Harness h;
  const std::string wide(60, 'x');  // 600 units
  h.start(headerScreen(h.rig.state.model, wide));
  h.app->setViewTop(300);
  FrameRecord rec = h.step();
  auto texts = test::ofKind<TextOp>(rec.ops);
  ASSERT_EQ(texts.size(), 3u);
  // (480 - 600) / 2 = -60: a title that is too wide stays centred and runs over both edges,
  // neither clamped nor wrapped.
  EXPECT_EQ(texts[1].x, -60);
  EXPECT_EQ(texts[1].y, 150) << "content coordinates: scrolls away";
  auto images = test::ofKind<ImageOp>(rec.ops);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].image, h.rig.art.image("h5"));
  EXPECT_EQ(images[0].x, 78);
  EXPECT_EQ(images[0].y, 1500);
  EXPECT_EQ(images[0].frame, 0);
}

TEST(ContentHeader, AnEmptyOrMultiLineEstadoLeavesTheRestInPlace) {
  struct Case {
    const char* estado;
    double width;  ///< of its widest line, 10 units a character
  };
  // The # starts a new line. "Costa de Tarvik" is the wider of the two with 15 characters, so the
  // block is 150 wide and starts at x 165.
  const Case cases[] = {{"", 0}, {"Norte#Costa de Tarvik", 150}};
  for (const Case& c : cases) {
    Harness h;
    h.rig.state.model.estado = c.estado;
    h.start(headerScreen(h.rig.state.model, "Informacion de interes"));
    auto texts = test::ofKind<TextOp>(h.step().ops);
    std::vector<std::pair<std::string, double>> ys;
    // Texts without width are dropped, so an empty estado may be drawn as an empty text or not at
    // all. The title stays at 150 and the date at 200 even under a region of two lines.
    for (const TextOp& t : texts)
      if (t.w > 0) ys.push_back({t.text, t.y});
    std::vector<std::pair<std::string, double>> want;
    if (c.width > 0) want.push_back({c.estado, 120});
    want.push_back({"Informacion de interes", 150});
    want.push_back({"5 de Marzo de 2026", 200});
    EXPECT_EQ(ys, want) << "estado \"" << c.estado << "\": only its ink goes";
    if (c.width > 0) {
      EXPECT_EQ(texts[0].x, (480 - c.width) / 2) << "the widest line centres it";
    }
    ASSERT_EQ(test::ofKind<LineOp>(h.step().ops).size(), 1u);
  }
}

TEST(ContentHeader, AScreenLeftOpenAcrossMidnightShowsTheNewDate) {
  Harness h;
  h.rig.clock.date = {31, 12, 2026};
  h.start(headerScreen(h.rig.state.model, "t"));
  EXPECT_EQ(test::ofKind<TextOp>(h.step().ops).back().text, "31 de Diciembre de 2026");
  // The clock changes between two frames of the same visit, so a date stored when the screen was
  // entered would fail here.
  h.rig.clock.date = {1, 1, 2027};
  EXPECT_EQ(test::ofKind<TextOp>(h.step().ops).back().text, "1 de Enero de 2027");
}

TEST(SeparatorPairs, StayFixedOnTheDisplayWhileTheContentScrolls) {
  struct Case {
    Element (*make)();
    std::vector<double> offsets;
  };
  // Both have the pairs at 91 and 766; makeLinesMenu has one more at 190.
  const Case cases[] = {{makeLinesMenu, {91, 92, 190, 191, 766, 767}},
                        {makeLines2, {91, 92, 766, 767}}};
  for (const Case& c : cases) {
    for (double top : {0.0, 455.0, -60.0}) {
      Harness h;
      h.start({test::screenOf("s", [&c](App&) { return std::vector<Element>{c.make()}; })});
      h.app->setViewTop(top);
      std::vector<double> ys;
      for (const LineOp& l : test::ofKind<LineOp>(h.step().ops)) {
        EXPECT_EQ(l.x1 - l.x0, 480);
        // Taking off the view top turns content coordinates into display ones: with the top at 455
        // a line drawn at 546 is at 91. The comparison also fixes the number and order of the
        // lines.
        ys.push_back(l.y - top);
      }
      EXPECT_EQ(ys, c.offsets) << "view top " << top;
    }
  }
}

}  // namespace
}  // namespace tc
