/*
 * Checks the four picture galleries through the ops of a rendered frame. The model's slots and the
 * picture bank are filled first, then the screen is started, which fixes the layout, and frames
 * are drawn and sorted into pictures, captions and ornament. Positions follow from the picture
 * heights known at entry, so changes to the model come before start().
 */
#include "screens/publications/gallery.h"

#include <gtest/gtest.h>

#include "feed/image_sections.h"
#include "support/harness.h"

namespace tc {
namespace {

using Ops = std::vector<std::string>;

/// The satellite gallery with every picture arrived 400 x 300 at a strech of 100 and
/// captions "Imagen 1" to "Imagen 7".
struct SateliteGallery : ::testing::Test {
  test::ScreenRig p{"satelite", makeTxImagensatelite};

  void SetUp() override {
    for (int k = 1; k <= 7; ++k) {
      ImageSlot& slot = p.rig.state.model.arraysat[static_cast<size_t>(k - 1)];
      slot.cabecera = "Imagen " + std::to_string(k);
      slot.strech = 100;
      p.bankImage("s" + std::to_string(k), 400, 300);
    }
  }

  /// What one frame draws below the content header: the views' pictures (elements of their
  /// own, drawn after the gallery), the captions, and the ornament.
  struct Column {
    Ops views, captions;
    std::string ornament;
  };
  Column column() {
    Column c;
    for (const DrawOp& op : p.frame().ops) {
      const std::string d = test::describe(op);
      // The ornament is known by carrying the gallery's own element name; an image of another
      // element is appended as a view. Captions are told from the header's texts by their font,
      // font2.
      if (const auto* img = std::get_if<ImageOp>(&op))
        (img->element == "txImagensatelite" ? c.ornament : c.views.emplace_back()) = d;
      else if (std::get_if<TextOp>(&op) && std::get<TextOp>(op).font == FontId::font2)
        c.captions.push_back(d);
    }
    return c;
  }
};

TEST_F(SateliteGallery, SevenPicturesOf300) {
  p.start();
  const Column c = column();
  Ops views, captions;
  for (int k = 1; k <= 7; ++k) {
    // Each picture takes its 300 of height and a gap of 50, so tops run 272, 622, 972 and so on,
    // with the caption 30 above. Eight letters of 10 units centre at (480 - 80) / 2 = 200.
    const std::string top = std::to_string(272 + 350 * (k - 1));
    views.push_back("image s" + std::to_string(k) + " 6," + top + " 400x300");
    captions.push_back("\"Imagen " + std::to_string(k) + "\" 200," +
                       std::to_string(242 + 350 * (k - 1)) + " font2 #00FF00");
  }
  EXPECT_EQ(c.views, views);
  EXPECT_EQ(c.captions, captions);
  // The ornament stands 70 below the last picture's bottom: 272 + 2100 + 300 + 70 = 2742.
  EXPECT_EQ(c.ornament, "image h5 78," + std::to_string(272 + 350 * 6 + 300 + 70) + " 324x40");
}

TEST_F(SateliteGallery, HeightZeroStillTakesItsGapAndEmptyCaptionDrawsNothing) {
  p.rig.state.model.arraysat[1].strech = 0;
  p.rig.state.model.arraysat[2].cabecera = "";
  p.start();
  const Column c = column();
  // Slot 2 adds no height but keeps its gap, so slot 3 starts at 622 + 0 + 50 = 672 and slot 4 at
  // 672 + 350 = 1022.
  EXPECT_EQ(Ops(c.views.begin(), c.views.begin() + 4),
            (Ops{"image s1 6,272 400x300", "image s2 6,622 0x0", "image s3 6,672 400x300",
                 "image s4 6,1022 400x300"}));
  EXPECT_EQ(Ops(c.captions.begin(), c.captions.begin() + 3),
            (Ops{"\"Imagen 1\" 200,242 font2 #00FF00", "\"Imagen 2\" 200,592 font2 #00FF00",
                 "\"Imagen 4\" 200,992 font2 #00FF00"}))
      << "no caption for slot 3";
}

TEST_F(SateliteGallery, PictureArrivingAfterEntryKeepsTheLayoutUntilTheNextEntry) {
  // Replaces the s1 that SetUp banked with one of no size yet; it gets its size from arrive()
  // below.
  auto late = p.bankImage("s1", 0, 0);
  p.start();
  const Column before = column();
  // With s1 counted as 0 high, s2 starts at 272 + 0 + 50 = 322.
  EXPECT_EQ(before.views[1], "image s2 6,322 400x300");
  late->arrive(400, 300);
  // The arrived picture is drawn at full size from 272 to 572 and overlaps s2 at 322, because only
  // entering the screen again recomputes the positions.
  const Column after = column();
  EXPECT_EQ(after.views[0], "image s1 6,272 400x300");
  EXPECT_EQ(Ops(after.views.begin() + 1, after.views.end()),
            Ops(before.views.begin() + 1, before.views.end()));
  EXPECT_EQ(after.captions, before.captions);
  EXPECT_EQ(after.ornament, before.ornament);
  p.reenter();
  const Column again = column();
  EXPECT_EQ(again.views[1], "image s2 6,622 400x300");
  EXPECT_EQ(again.captions[1], "\"Imagen 2\" 200,592 font2 #00FF00");
}

TEST(Galleries, TitlesViewsAndFirstCaption) {
  struct Case {
    const char* screen;
    Element (*make)(AppState&);
    std::string title;
    char section;
  };
  const std::vector<Case> cases = {
      {"satelite", makeTxImagensatelite, "Imagenes de Salelite Actualizadas", 's'},
      {"tormenta", makeTxtimagentormenta, "Cliclonicos Oceano Pacifico", 't'},
      {"datos", makeTxtdatos, "Datos climaticos adicionales", 'd'},
      {"info", makeTxtinfo, "Informacion de interes", 'i'},
  };
  for (const Case& c : cases) {
    test::ScreenRig p(c.screen, c.make);
    p.rig.state.model.estado = "Sonora";
    ContentModel& m = p.rig.state.model;
    // Captions go into every section, so the op count below shows that a gallery draws as many as
    // its own section has slots.
    for (const ImageSection& section : kImageSections)
      for (ImageSlot& slot : m.*section.field) slot.cabecera = "Pie";
    const ImageSection& section = *findImageSection(c.section);
    p.start();
    const FrameRecord rec = p.frame();
    const Ops ops = test::describe(rec.ops);
    // Width at 10 units a character; the titles are plain ASCII, so bytes and characters agree.
    const auto w = static_cast<double>(c.title.size()) * 10;
    // No bank pictures: the views draw nothing and publish 0.
    ASSERT_EQ(ops.size(), 4u + static_cast<size_t>(section.slots) + 1u) << c.screen;
    EXPECT_EQ(ops[0], "\"Sonora\" 210,120 font1 #FFFFFF") << c.screen;
    EXPECT_EQ(ops[1], "\"" + c.title + "\" " + test::num((480 - w) / 2) + ",150 font1 #FFFFFF")
        << c.screen;
    EXPECT_EQ(ops[2], "line 0..480 @190") << c.screen;
    // Four ops of the header come first, so index 4 is the first caption, centred at (480 - 30) /
    // 2 = 225.
    EXPECT_EQ(ops[4], "\"Pie\" 225,242 font2 #00FF00") << c.screen;
    // With heights of 0 the last top is 272 + 50 * (slots - 1), and the 70 below it gives this
    // sum; seven slots would put the ornament at 642.
    EXPECT_EQ(ops.back(),
              "image h5 78," + std::to_string(272 + 50 * section.slots + 20) + " 324x40")
        << c.screen;
    // A view without a picture leaves no op, so its existence is asked of the app instead.
    const std::string last = slotName(section, section.slots);
    EXPECT_TRUE(p.app().find(last)) << c.screen << ": view " << last << " created";
  }
}

}  // namespace
}  // namespace tc
