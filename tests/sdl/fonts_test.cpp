/*
 * Checks fonts, text layout and image loading with real SDL_ttf faces and real manifests. Each
 * test builds its own Offscreen and asserts ready() before it uses the fonts, art or renderer,
 * since a failed start can leave them null. Layout expectations come from widths measured while
 * the test runs, so they hold whatever the exact metrics of the face; only line heights and image
 * sizes are held to fixed numbers.
 */
#include <gtest/gtest.h>

#include "offscreen.h"

namespace tc {
namespace {

TEST(SdlFonts, FacesCoverSpanishAndSuitTheirLineSteps) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  const SdlFonts& f = *off.fonts;
  // The cast relies on FontId values running from 0 to kFontCount - 1 without gaps.
  for (int i = 0; i < kFontCount; ++i) {
    const FontId id = static_cast<FontId>(i);
    for (Uint32 c : {U'á', U'é', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'¿', U'¡', U'°', U'ü'})
      EXPECT_TRUE(TTF_GlyphIsProvided32(f.face(id), c)) << fontName(id) << " U+" << std::hex << c;
  }
  const double title = f.lineHeight(FontId::font3), small = f.lineHeight(FontId::font4);
  // A face must be no taller than the step its lines are laid out with, or neighbouring lines
  // would overlap: font1, for example, is laid out in steps of 20 below. The body fonts must also
  // sit strictly between the small and the title font.
  EXPECT_GT(title, 24);
  EXPECT_LE(title, 35);
  EXPECT_GE(small, 10);
  EXPECT_LE(small, 13);
  for (FontId body : {FontId::font1, FontId::font2, FontId::font5}) {
    EXPECT_LT(f.lineHeight(body), title);
    EXPECT_GT(f.lineHeight(body), small);
    EXPECT_LE(f.lineHeight(body), 20);
  }
}

TEST(SdlFonts, LayoutWithRealWidths) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  const SdlFonts& f = *off.fonts;
  const FontId font = FontId::font1;
  // Widths of lines are what SDL_ttf measures, cached or not.
  EXPECT_EQ(f.width(font, "Satélite"), f.width(font, "Satélite"));
  EXPECT_GT(f.width(font, "Satélite"), f.width(font, "Sat"));
  EXPECT_EQ(f.width(font, ""), 0);
  // The second of the three lines is the widest, so the text is as wide as that line; neither the
  // other lines nor the "#" add to it.
  EXPECT_EQ(textWidth(f, font, "corto#el más largo#medio"), f.width(font, "el más largo"));

  // The limit is inclusive: at exactly this width "uno dos" shares a line, and one unit less moves
  // "dos" down. The second case also needs "dos tres" to be wider than fits - 1, or those two
  // would share a line.
  const double fits = f.width(font, "uno dos");
  struct Case {
    double wrap;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {fits, {"uno dos", "tres"}},
      {fits - 1, {"uno", "dos", "tres"}},
      {1, {"uno", "dos", "tres"}},  // each word wider than the wrap stays whole
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const TextLine& l : layoutText(f, font, "uno dos tres", c.wrap, 20)) got.push_back(l.text);
    EXPECT_EQ(got, c.lines) << c.wrap;
  }
  Canvas canvas(f);
  canvas.setFont(FontId::font3);
  canvas.textCentred(0, "Pronóstico#de hoy");
  auto op = std::get<TextOp>(canvas.takeOps().front());
  EXPECT_DOUBLE_EQ(op.x, (480 - f.width(FontId::font3, "Pronóstico")) / 2);
}

TEST(SdlArt, BuildsTheManifestsAndReportsBrokenImages) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  ImagePtr tile = off.art->image("muestra");
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->frames(), 2);
  EXPECT_EQ(tile->frameWidth(), 96);
  EXPECT_EQ(off.art->image("no_such_image"), nullptr);

  const std::string root = testing::TempDir() + "art_broken";
  std::filesystem::create_directories(root + "/grupo");
  // Each ofstream is a temporary that closes at the end of its statement, so the files are
  // complete before loadManifests reads them. One entry is good and three fail in different ways,
  // and the failures must not keep the good one from loading.
  std::ofstream(root + "/grupo/manifest.txt")
      << "bien bien.svg 10 10 1\nroto roto.svg 10 10 1\nfalta falta.svg 10 10 1\n"
      << "mal linea sin numeros\n";
  std::ofstream(root + "/grupo/bien.svg")
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
         "<rect width=\"10\" height=\"10\" fill=\"#7CFC00\"/></svg>";
  std::ofstream(root + "/grupo/roto.svg") << "esto no es un svg";
  std::vector<std::string> errors;
  // Both calls append to the same list, so a malformed line and images that cannot be loaded are
  // counted together.
  SdlArt art(off.renderer->sdl(), *off.fonts, loadManifests(root, &errors), &errors);
  EXPECT_NE(art.image("bien"), nullptr);
  EXPECT_EQ(art.image("roto"), nullptr);
  EXPECT_EQ(art.image("falta"), nullptr);
  std::string all;
  for (const std::string& e : errors) all += e + "\n";
  EXPECT_EQ(errors.size(), 3u) << all;
  EXPECT_NE(all.find("roto.svg"), std::string::npos) << all;
  EXPECT_NE(all.find("falta.svg"), std::string::npos) << all;
  // Manifest lines count from 1, and the malformed entry is the fourth.
  EXPECT_NE(all.find("manifest.txt:4"), std::string::npos) << all;
}

/// The scroll controls stand at x 1 beside texts that start at x 16 (the news) and x 20 (the
/// forecast list): they hide none of them, and their touch area stays a finger's size. Only
/// a rail of 14 units is solid; from there on the art lets the text through.
TEST(SdlArt, ScrollControlsLeaveTheTextBesideThemLegible) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  constexpr int kRail = 14;            // units from the control's left edge (content x 15)
  constexpr int kMostOpaque = 255 / 4;  // a quarter opaque: white text stays clear on black
  // Guards against a test that passes because no entry has the prefix.
  int checked = 0;
  for (const ArtEntry& entry : loadManifests(TC_ART_DIR)) {
    if (entry.name.rfind("barra_", 0) != 0) continue;
    ++checked;
    std::string error;
    SDL_Surface* s = rasteriseArt(entry, *off.fonts, &error);
    ASSERT_NE(s, nullptr) << error;
    // RGBA32 names the byte order in memory whatever the endianness, so alpha is byte 3 of each
    // pixel. Rows are stepped by pitch, which may be more than 4 * w.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    ASSERT_NE(rgba, nullptr);
    EXPECT_GE(rgba->w, 30) << entry.name;
    EXPECT_GE(rgba->h, 40) << entry.name;
    int solidInRail = 0, worstBeside = 0;
    for (int y = 0; y < rgba->h; ++y)
      for (int x = 0; x < rgba->w; ++x) {
        const Uint8 alpha = static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + 4 * x + 3];
        // Columns 0 to 13 are the rail and need at least one fully opaque pixel; from column 14
        // on, the highest alpha found counts, and it may be 63 at most.
        if (x < kRail) solidInRail += alpha == 255;
        else worstBeside = std::max<int>(worstBeside, alpha);
      }
    SDL_FreeSurface(rgba);
    EXPECT_LE(worstBeside, kMostOpaque) << entry.name << " covers the text beside it";
    EXPECT_GT(solidInRail, 0) << entry.name << " shows nothing solid";
  }
  EXPECT_EQ(checked, 4);
}

}  // namespace
}  // namespace tc
