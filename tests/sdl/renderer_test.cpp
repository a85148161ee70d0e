#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "offscreen.h"
#include "platform/budgets.h"
#include "platform/runtime.h"
#include "platform/sdl/png_writer.h"
#include "platform/sdl/textured_image.h"
#include "support/fakes.h"

namespace tc {
namespace {

// Shared by checkScreen() and the pixel checks, so that what is drawn and what is probed move
// together.
constexpr double kLineY = 100;
constexpr double kTileX = 40, kTileY = 400;
constexpr double kFadedX = 200;
constexpr double kTurnX = 300, kTurnY = 760;
const char* const kTurned = "GIRADO";
const char* const kWrapped = "Un texto que se parte en varias líneas#y sigue tras el salto";

/// The renderer's check screen: a gradient line, a wrapped text with a "#" break, a text
/// turned by 90 degrees, an image with the hover tint and frame 1 of it half transparent.
std::vector<ScreenDef> checkScreen() {
  auto build = [](App& app) {
    Element line;
    line.name = "linea";
    line.onDraw = [](Element&, App& a) { a.canvas().line(0, 480, kLineY, kLime, kGreen); };
    Element texts;
    texts.name = "textos";
    texts.onDraw = [](Element&, App& a) {
      a.canvas().setFont(FontId::font1);
      a.canvas().setColor(kWhite);
      a.canvas().textWrapped(20, 150, kWrapped, {200, 20});
      a.canvas().setFont(FontId::font3);
      a.canvas().setColor(kYellow);
      a.canvas().textRotated(kTurnX, kTurnY, kTurned, 90, {480, 35});
    };
    Element tile;
    tile.name = "muestra";
    tile.image = app.services().art->image("muestra");
    tile.x = kTileX;
    tile.y = kTileY;
    tile.hoverTint = true;
    Element faded = tile;
    faded.name = "muestra_tenue";
    faded.x = kFadedX;
    faded.hoverTint = false;
    faded.frame = 1;
    faded.alpha = 0.5;
    return std::vector<Element>{line, texts, tile, faded};
  };
  return {{"prueba", kBlack, build}};
}

// Each of the three colour channels must be within `tolerance`; alpha is not compared.
bool near(SDL_Color c, int r, int g, int b, int tolerance) {
  return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
         std::abs(c.b - b) <= tolerance;
}

std::string show(SDL_Color c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

TEST(SdlRenderer, DrawsTheCheckScreen) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  EXPECT_TRUE(off.artErrors.empty()) << off.artErrors.front();
  test::Rig rig;
  Services services = rig.services();
  services.art = off.art.get();
  App app(checkScreen(), services, *off.fonts);
  app.start();
  // The pointer over the tile gives it the lime hover tint.
  FrameRecord rec = app.frame({InputEvent{InputEvent::Kind::move, kTileX + 80, kTileY + 12}});
  off.renderer->draw(rec, *off.fonts);

  const double turnedWidth = off.fonts->width(FontId::font3, kTurned);
  const double turnedHeight = off.fonts->lineHeight(FontId::font3);
  const int tx = static_cast<int>(kTurnX), ty = static_cast<int>(kTurnY);
  const int tw = static_cast<int>(turnedWidth), th = static_cast<int>(turnedHeight);
  std::vector<TextLine> wrapped =
      layoutText(*off.fonts, FontId::font1, kWrapped, 200.0, 20);
  ASSERT_GE(wrapped.size(), 3u);
  const int lastLineY = 150 + static_cast<int>(wrapped.back().dy);

  struct PixelCase {
    const char* what;
    int x, y, r, g, b, tolerance;
  };
  const std::vector<PixelCase> pixels = {
      {"line starts lime", 0, static_cast<int>(kLineY), 0, 255, 0, 2},
      {"line ends green", 479, static_cast<int>(kLineY), 0, 128, 0, 2},
      {"line is one unit high (above)", 240, static_cast<int>(kLineY) - 1, 0, 0, 0, 0},
      {"line is one unit high (below)", 240, static_cast<int>(kLineY) + 1, 0, 0, 0, 0},
      {"tinted tile is lime", static_cast<int>(kTileX) + 80, static_cast<int>(kTileY) + 12, 0,
       255, 0, 2},
      {"frame 1 at half alpha over black", static_cast<int>(kFadedX) + 80,
       static_cast<int>(kTileY) + 12, 128, 128, 0, 3},
      {"background", 460, 300, 0, 0, 0, 0},
  };
  bool failed = false;
  for (const PixelCase& p : pixels) {
    const SDL_Color c = off.pixel(p.x, p.y);
    const bool ok = near(c, p.r, p.g, p.b, p.tolerance);
    EXPECT_TRUE(ok) << p.what << " at " << p.x << "," << p.y << ": " << show(c);
    failed = failed || !ok;
  }

  struct InkCase {
    const char* what;
    int x0, y0, x1, y1;
    bool ink;
  };
  const std::vector<InkCase> inks = {
      {"first wrapped line", 20, 150, 220, 170, true},
      {"line after the # break", 20, lastLineY, 220, lastLineY + 20, true},
      {"nothing right of the wrap width", 232, 140, 480, lastLineY + 20, false},
      // Turned counter-clockwise about its top-left corner, the text runs upward from it.
      {"turned text above its anchor", tx, ty - tw, tx + th, ty, true},
      {"no ink where the unturned text would be", tx + th + 2, ty, 480, ty + th, false},
      {"no ink left of the anchor", tx - 40, ty - tw, tx - 1, ty, false},
  };
  for (const InkCase& k : inks) {
    const bool ink = off.inkIn(k.x0, k.y0, k.x1, k.y1) > 0;
    EXPECT_EQ(ink, k.ink) << k.what;
    failed = failed || ink != k.ink;
  }
  if (failed) {
    const std::string file = testing::TempDir() + "renderer_check_actual.png";
    std::string error;
    off.renderer->savePng(file, &error);
    ADD_FAILURE() << "actual picture: " << file << " " << error;
  }
}

TEST(SdlRenderer, SamePicturesTwice) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  test::Rig rig;
  Services services = rig.services();
  services.art = off.art.get();
  auto picture = [&] {
    App app(checkScreen(), services, *off.fonts);
    app.start();
    off.renderer->draw(app.frame({}), *off.fonts);
    SDL_Surface* s = off.renderer->surface();
    const auto* p = static_cast<const char*>(s->pixels);
    return std::string(p, p + s->pitch * s->h);
  };
  EXPECT_EQ(picture(), picture());
}

// A screenshot holds the picture's pixels exactly, partly clear ones included, and a file that
// cannot be made is an error that names it.
TEST(PngWriter, KeepsEveryPixelAndNamesAFileItCannotWrite) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 67, 41, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  auto* p = static_cast<Uint32*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      p[y * s->pitch / 4 + x] = Uint32(Uint8(x * 3 + y)) << 24 | Uint32(Uint8(x * 37)) << 16 |
                                Uint32(Uint8(y * 11 + x)) << 8 | Uint8(255 - x - y);
  const std::string file = testing::TempDir() + "png_writer.png";
  const Status written = writePng(*s, file);
  ASSERT_TRUE(written) << written.error();
  SDL_Surface* loaded = IMG_Load(file.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* back = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  ASSERT_NE(back, nullptr);
  int differing = 0;
  for (int y = 0; y < s->h; ++y)
    differing += std::memcmp(static_cast<const char*>(s->pixels) + y * s->pitch,
                             static_cast<const char*>(back->pixels) + y * back->pitch,
                             size_t(s->w) * 4) != 0;
  EXPECT_EQ(differing, 0) << "rows that came back otherwise";
  const std::string nowhere = testing::TempDir() + "no-such-folder/shot.png";
  EXPECT_EQ(writePng(*s, nowhere).error(), "cannot write " + nowhere + ": No such file or directory");
  SDL_FreeSurface(back);
  SDL_FreeSurface(loaded);
  SDL_FreeSurface(s);
}

/// A test picture: a surface's pixels as a texture, drawn `width` x `height` units large.
class SurfacePicture : public TexturedImage {
 public:
  /// Takes `s`.
  SurfacePicture(SDL_Renderer* r, SDL_Surface* s, int width, int height)
      : width_(width), height_(height), opaque_(surfaceOpaque(s)),
        texture_(SDL_CreateTextureFromSurface(r, s)) {
    SDL_FreeSurface(s);
  }
  ~SurfacePicture() override { SDL_DestroyTexture(texture_); }
  const std::string& name() const override { return name_; }
  int frames() const override { return 1; }
  int frameWidth() const override { return width_; }
  int frameHeight() const override { return height_; }
  SDL_Texture* texture() const override { return gone || onItsWay ? nullptr : texture_; }
  bool opaque() const override { return opaque_; }
  bool pending() const override { return onItsWay; }
  void markShown() const override { ++marked; }
  bool gone = false;      ///< as a remote picture whose load failed
  bool onItsWay = false;  ///< as a remote picture before it arrives
  mutable int marked = 0;  ///< the times the renderer told it it is shown

 private:
  std::string name_ = "s1";
  // The size in drawing units, which may be far from the texture's size in pixels.
  int width_, height_;
  bool opaque_;
  SDL_Texture* texture_;
};

// With ARGB8888 a pixel can be written as 0xAARRGGBB. The caller owns the surface until a
// SurfacePicture takes it.
SDL_Surface* newSurface(int w, int h) {
  return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
}

/// Four texels in a row, red, lime, blue and white, drawn 4000 x 1000 units, as a remote
/// picture's small texture stands for a much larger picture.
std::shared_ptr<SurfacePicture> fourTexels(SDL_Renderer* r) {
  SDL_Surface* s = newSurface(4, 1);
  const Uint32 texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  // There is only one row, so the pitch does not matter. Drawn 4000 units wide, each texel covers
  // 1000.
  std::memcpy(s->pixels, texels, sizeof texels);
  return std::make_shared<SurfacePicture>(r, s, 4000, 1000);
}

// A picture drawn far larger than its texture and reaching past the display shows the
// texels that fall on the display, where they fall, mirrored or not, however large its scale.
TEST(SdlRenderer, PicturesLargerThanTheDisplayShowTheirVisiblePart) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  const auto picture = fourTexels(off.renderer->sdl());
  struct Probe {
    int x, y, r, g, b;
  };
  struct Case {
    double x, y, w, h;
    std::vector<Probe> probes;
  };
  const std::vector<Case> cases = {
      {-1000, 0, 4000, 1000, {{0, 10, 0, 255, 0}, {479, 799, 0, 255, 0}}},
      {-1800, -300, 4000, 1000,
       {{100, 10, 0, 255, 0}, {300, 10, 0, 0, 255}, {300, 699, 0, 0, 255}, {300, 701, 0, 0, 0}}},
      {-2900, 500, 4000, 1000,
       {{50, 600, 0, 0, 255}, {150, 600, 255, 255, 255}, {150, 400, 0, 0, 0}}},
      {100, -990, 800, 1000,
       {{150, 5, 255, 0, 0}, {299, 5, 255, 0, 0}, {301, 5, 0, 255, 0}, {150, 20, 0, 0, 0}}},
      // Mirrored by negative sizes: the texels run from white to red, right to left.
      {2300, 1000, -4000, -1000, {{100, 10, 0, 0, 255}, {400, 10, 0, 255, 0}}},
      // A texel far larger than the display, plain and mirrored.
      {-1e9 + 240, -5e8, 4e9, 1e9, {{239, 10, 255, 0, 0}, {241, 799, 0, 255, 0}}},
      {1e9 + 240, 5e8, -4e9, -1e9, {{239, 799, 0, 255, 0}, {241, 10, 255, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("at " + std::to_string(c.x) + ", " + std::to_string(c.y));
    FrameRecord rec;
    rec.fill = kBlack;
    ImageOp op;
    op.image = picture;
    op.x = c.x;
    op.y = c.y;
    op.w = c.w;
    op.h = c.h;
    rec.ops.push_back(op);
    off.draw(rec);
    for (const Probe& p : c.probes)
      EXPECT_TRUE(near(off.pixel(p.x, p.y), p.r, p.g, p.b, 0))
          << p.x << ", " << p.y << ": " << show(off.pixel(p.x, p.y));
  }
}

TEST(SdlRenderer, ViewTopIsTakenOffAndNullImagesDrawNothing) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  FrameRecord rec;
  rec.fill = kBlack;
  rec.viewTop = 500;
  rec.ops.push_back(LineOp{0, 480, 600, kWhite, kWhite});
  ImageOp pending;
  pending.image = nullptr;
  pending.w = 50;
  pending.h = 50;
  rec.ops.push_back(pending);
  off.draw(rec);
  EXPECT_TRUE(near(off.pixel(240, 100), 255, 255, 255, 0));
  EXPECT_EQ(off.inkIn(0, 0, 480, 100), 0);
  EXPECT_EQ(off.inkIn(0, 101, 480, 800), 0);
}

// A picture on its way shows a quiet box at its place, 40 x 16 units, whatever size it will
// have; once failed it shows nothing, as before it was asked for.
TEST(SdlRenderer, APendingPictureShowsAQuietBoxAndAFailedOneNothing) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  auto picture = fourTexels(off.renderer->sdl());
  for (const bool onItsWay : {true, false}) {
    picture->onItsWay = onItsWay;
    picture->gone = !onItsWay;
    FrameRecord rec;
    rec.fill = kBlack;
    rec.viewTop = 100;
    ImageOp op;
    op.image = picture;
    op.x = 6;
    op.y = 372;  // 272 on the display
    rec.ops.push_back(op);
    off.draw(rec);
    EXPECT_EQ(off.inkIn(0, 0, 480, 272), 0) << onItsWay;
    EXPECT_EQ(off.inkIn(46, 0, 480, 800), 0) << onItsWay;
    EXPECT_EQ(off.inkIn(0, 288, 480, 800), 0) << onItsWay;
    if (!onItsWay) {
      EXPECT_EQ(off.inkIn(0, 0, 480, 800), 0) << "a failed picture draws nothing";
      continue;
    }
    EXPECT_TRUE(near(off.pixel(20, 280), 0x24, 0x24, 0x24, 0)) << show(off.pixel(20, 280));
    EXPECT_TRUE(near(off.pixel(6, 272), 0x48, 0x48, 0x48, 0)) << show(off.pixel(6, 272));
    EXPECT_TRUE(near(off.pixel(45, 287), 0x48, 0x48, 0x48, 0)) << show(off.pixel(45, 287));
  }
}

// A text wrapped at 450 units from x 16 ends within x 466 at every density of the output: its
// lines are laid out with the widths of the unit-sized face, and a line that the denser face
// makes wider is drawn at its laid-out width.
TEST(SdlRenderer, AWrappedTextStaysWithinItsWidthAtEveryDensity) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  const std::string intro =
      "El frente frío que cruzó la sierra el lunes dejó nieve en Monte Oriel y en Sierra "
      "Velia, mientras en la costa el sol volvió a brillar con fuerza y el índice UV subió "
      "hasta 8 el miércoles. Para el fin de semana se esperan cielos despejados en el litoral.";
  for (const double density : {1.0, 1.25, 1.5, 1.75, 2.0}) {
    std::string error;
    auto renderer = SdlRenderer::offscreen(&error, density);
    ASSERT_TRUE(renderer) << error;
    renderer->updateDensity();
    off.fonts->setDensity(renderer->density());
    for (const FontId font : {FontId::font1, FontId::font2, FontId::font5}) {
      Canvas canvas(*off.fonts);
      canvas.setFont(font);
      canvas.textWrapped(16, 100, intro, {450, 20});
      FrameRecord rec;
      rec.fill = kBlack;
      rec.ops = canvas.takeOps();
      renderer->draw(rec, *off.fonts);
      SDL_Surface* s = renderer->surface();
      int right = 0;
      for (int y = 0; y < s->h; ++y)
        for (int x = s->w - 1; x > right; --x)
          if ((static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFF) > 40) {
            right = x;
            break;
          }
      const double edge = (right + 1) / density;
      EXPECT_LE(edge, 466.5) << "density " << density << ", " << fontName(font);
      EXPECT_GT(edge, 400) << "density " << density << ", " << fontName(font);
    }
  }
  off.fonts->setDensity(1);
}

TEST(SdlRenderer, TextTexturesAreCachedWithinBudget) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  TextCache cache(off.renderer->sdl(), 64 * 1024);
  TTF_Font* face = off.fonts->face(FontId::font1);
  const TextCache::Entry& a = cache.get(face, FontId::font1, kWhite, "Año");
  SDL_Texture* first = a.texture;
  ASSERT_NE(first, nullptr);
  // Font, colour and text are the same, so the cached texture must come back instead of a new one.
  EXPECT_EQ(cache.get(face, FontId::font1, kWhite, "Año").texture, first);
  EXPECT_EQ(cache.size(), 1u);
  cache.get(face, FontId::font1, kYellow, "Año");  // another colour, another texture
  EXPECT_EQ(cache.size(), 2u);
  // One line a frame: the old lines go once the budget is full.
  for (int i = 0; i < 500; ++i) {
    // Without a new frame nothing could be dropped, as lines used in the current frame are kept
    // even over the budget; the next test depends on that.
    cache.nextFrame();
    cache.get(face, FontId::font1, kWhite, "línea " + std::to_string(i));
  }
  EXPECT_LE(cache.bytes(), 64u * 1024);
  // Fewer entries than lines requested shows that the old ones were really dropped, not merely
  // small enough to fit.
  EXPECT_LT(cache.size(), 500u);
}

TEST(SdlRenderer, LinesOfAFrameOverTheBudgetAreNotRasterisedAgainInTheNext) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  TextCache cache(off.renderer->sdl(), 16 * 1024);
  TTF_Font* face = off.fonts->face(FontId::font1);
  // Asks for the same 60 lines in the same order each time, so the returned textures can be
  // compared one by one.
  auto frame = [&] {
    cache.nextFrame();
    std::vector<SDL_Texture*> textures;
    for (int i = 0; i < 60; ++i)
      textures.push_back(cache.get(face, FontId::font1, kWhite, "línea " + std::to_string(i)).texture);
    return textures;
  };
  const std::vector<SDL_Texture*> first = frame();
  // Together the lines exceed the budget, yet none may go while its frame or the next one needs
  // it. Dropping them here would mean rasterising all 60 again in every frame.
  EXPECT_GT(cache.bytes(), 16u * 1024);
  EXPECT_EQ(frame(), first);
  // Two frames without them, and they may go.
  cache.nextFrame();
  cache.nextFrame();
  // The 60 lines have gone unused for more than a frame now, so adding one more line brings the
  // total back within the budget.
  cache.get(face, FontId::font1, kWhite, "otra");
  EXPECT_LE(cache.bytes(), 16u * 1024);
}

/// The texture copies that drawing `rec` makes.
std::vector<SdlRenderer::Copy> copiesOf(test::Offscreen& off, FrameRecord& rec) {
  std::vector<SdlRenderer::Copy> copies;
  off.renderer->observeCopies([&](const SdlRenderer::Copy& c) { copies.push_back(c); });
  off.draw(rec);
  off.renderer->observeCopies(nullptr);
  return copies;
}

/// The copies of `copies` that draw a text, onto the display or into a tile of the content.
std::vector<SdlRenderer::Copy> textCopies(const std::vector<SdlRenderer::Copy>& copies) {
  std::vector<SdlRenderer::Copy> texts;
  std::copy_if(copies.begin(), copies.end(), std::back_inserter(texts),
               [](const SdlRenderer::Copy& c) { return c.text != nullptr; });
  return texts;
}

TEST(SdlRenderer, OnlyWhatCanReachTheDisplayIsCopied) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  Canvas canvas(*off.fonts);
  const ImagePtr tile = off.art->image("muestra");
  std::string many;  // 400 lines of plain text from y 200, seen from view top 1000
  for (int i = 0; i < 400; ++i) many += "renglón " + std::to_string(i) + "#";
  const double step = off.fonts->lineHeight(FontId::font1);
  const double height = TTF_FontHeight(off.fonts->face(FontId::font1));
  size_t shown = 0;
  for (int i = 0; i < 400; ++i) shown += 200 + i * step - 1000 + height > 0 && 200 + i * step < 1800;
  struct Case {
    const char* what;
    std::function<void()> draw;
    size_t copies;
  };
  const std::vector<Case> cases = {
      {"images above, below, left and right of the display",
       [&] {
         for (double y : {-2000.0, -tile->frameHeight() - 0.5, 800.0, 5000.0})
           canvas.image(tile, 0, 10, y + 1000);
         canvas.image(tile, 0, 480, 1100);
         canvas.image(tile, 0, -tile->frameWidth() - 1.0, 1100);
       },
       0},
      {"an image half on the display", [&] { canvas.image(tile, 0, 10, 990); }, 1},
      {"separator lines above and below, one on it",
       [&] {
         for (double y : {0.0, 999.0, 1000.0, 1799.0, 1800.0}) canvas.line(0, 480, y, kLime, kGreen);
       },
       2},
      {"a text of 400 lines shows only the lines on the display",
       [&] { canvas.text(16, 200, many); },
       shown},
      {"a text right of the display", [&] { canvas.text(500, 1100, "fuera"); }, 0},
      {"rotated texts off the display and one on it",
       [&] {
         canvas.textRotated(10, 3000, "lejos#muy lejos", 90, {480, 1});
         canvas.textRotated(440, 400, "arriba", 90, {480, 1});
         canvas.textRotated(440, 1400, "una#dos#tres", 90, {480, 1});
       },
       1},
  };
  for (const Case& c : cases) {
    canvas.takeOps();
    c.draw();
    FrameRecord rec;
    rec.fill = kBlack;
    rec.viewTop = 1000;
    rec.ops = canvas.takeOps();
    EXPECT_EQ(copiesOf(off, rec).size(), c.copies) << c.what;
  }
}

TEST(SdlRenderer, VisiblePartsOfLongLinesAreForgottenTwoFramesAfterTheyWereLastDrawn) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  Canvas canvas(*off.fonts);
  // Frames of long lines, each line its own text: more lines than are remembered, then one
  // other line, then another.
  auto frameOf = [&](int first, int count) {
    canvas.takeOps();
    for (int i = first; i < first + count; ++i)
      canvas.text(16, 100, std::to_string(i) + std::string(kWholeLineBytes, 'x'));
    FrameRecord rec;
    rec.fill = kBlack;
    rec.ops = canvas.takeOps();
    return rec;
  };
  const int many = static_cast<int>(kRememberedLineParts) + 40;
  FrameRecord full = frameOf(0, many), other = frameOf(many, 1), another = frameOf(many + 1, 1);
  struct Step {
    const char* what;
    FrameRecord& rec;
    size_t remembered;
    bool sameFrame = false;  ///< drawn over the frame before, as the dialog is
  };
  const Step steps[] = {
      {"more lines than are remembered, all drawn in this frame", full, size_t(many)},
      {"those of the last frame are kept", other, size_t(many) + 1},
      {"those not drawn in this frame or the last go", another, 2},
      {"the same lines again are found remembered", another, 2},
      {"filled again: the line not drawn for two frames goes", full, size_t(many) + 1},
      {"a later frame sweeps again", other, size_t(many) + 1},
      {"a draw over the same frame ages nothing", another, size_t(many) + 2, true},
  };
  for (const Step& s : steps) {
    if (s.sameFrame) --off.frames;
    off.draw(s.rec);
    EXPECT_EQ(off.renderer->rememberedLineParts(), s.remembered) << s.what;
  }
}

/// 8 x 8 units of one colour, opaque or not.
std::shared_ptr<SurfacePicture> swatch(SDL_Renderer* r, Uint8 alpha) {
  SDL_Surface* s = newSurface(8, 8);
  // SDL_FillRect stores the colour without blending, so the pixels hold exactly this alpha.
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 0, alpha));
  return std::make_shared<SurfacePicture>(r, s, 8, 8);
}

/// A surface is opaque only when every pixel is, the last one of the last row too, in every
/// pixel size; one without alpha always is, one with a colour key never.
TEST(SurfaceOpaque, EveryPixelCounts) {
  struct Case {
    Uint32 format;
    int translucentX, translucentY;  ///< -1: none
    bool colourKey, opaque;
  };
  const std::vector<Case> cases = {
      {SDL_PIXELFORMAT_ARGB8888, -1, -1, false, true},
      {SDL_PIXELFORMAT_ARGB8888, 4, 2, false, false},
      {SDL_PIXELFORMAT_ARGB8888, 0, 1, false, false},
      {SDL_PIXELFORMAT_ARGB4444, 4, 2, false, false},
      {SDL_PIXELFORMAT_ARGB4444, -1, -1, false, true},
      {SDL_PIXELFORMAT_RGB888, 4, 2, false, true},
      {SDL_PIXELFORMAT_ARGB8888, -1, -1, true, false},
  };
  for (const Case& c : cases) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, c.format);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
    if (c.translucentX >= 0) {
      SDL_Rect one{c.translucentX, c.translucentY, 1, 1};
      SDL_FillRect(s, &one, SDL_MapRGBA(s->format, 10, 20, 30, 0));
    }
    if (c.colourKey) SDL_SetColorKey(s, SDL_TRUE, 0);
    EXPECT_EQ(surfaceOpaque(s), c.opaque)
        << SDL_GetPixelFormatName(c.format) << " at " << c.translucentX << "," << c.translucentY;
    SDL_FreeSurface(s);
  }
}

TEST(SdlRenderer, OpaquePicturesAreCopiedAndStillFadeWithTheirAlpha) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  struct Case {
    Uint8 pictureAlpha;
    double alpha;
    bool opaque;
    int r, g;  ///< over the white fill
  };
  const std::vector<Case> cases = {
      {255, 1, true, 200, 100},
      {255, 0.5, true, 227, 177},
      {128, 1, false, 227, 177},
  };
  for (const Case& c : cases) {
    auto picture = swatch(off.renderer->sdl(), c.pictureAlpha);
    EXPECT_EQ(picture->opaque(), c.opaque);
    Canvas canvas(*off.fonts);
    canvas.image(picture, 0, 100, 100, 1, 1, kWhite, c.alpha);
    FrameRecord rec;
    rec.fill = kWhite;
    rec.ops = canvas.takeOps();
    off.draw(rec);
    const SDL_Color p = off.pixel(104, 104);
    EXPECT_TRUE(near(p, c.r, c.g, 255 * (c.pictureAlpha < 255 || c.alpha < 1) / 2, 3))
        << int(c.pictureAlpha) << " at alpha " << c.alpha << ": " << show(p);
  }
}

TEST(SdlRenderer, ARotatedTextIsTurnedOnceAndCopiedWhole) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  Canvas canvas(*off.fonts);
  auto frame = [&](double viewTop) {
    canvas.setColor(kYellow);
    canvas.textRotated(240, 600, "Lluvias en la sierra y nieve en los puertos de montaña", 45,
                       {120, 1});
    FrameRecord rec;
    rec.fill = kBlack;
    rec.viewTop = viewTop;
    rec.ops = canvas.takeOps();
    return copiesOf(off, rec);
  };
  const std::vector<SdlRenderer::Copy> first = frame(0);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_GT(off.inkIn(240, 300, 480, 620), 0);
  // Scrolled, it is content: copied into the tiles it falls in, from the same texture.
  const std::vector<SdlRenderer::Copy> scrolled = textCopies(frame(100));
  ASSERT_FALSE(scrolled.empty());
  for (const SdlRenderer::Copy& c : scrolled) {
    EXPECT_EQ(c.texture, first[0].texture);
    EXPECT_TRUE(c.intoTile);
  }
}

/// Twice `lines` lines of about 450 units.
std::string longTurnedText(int lines = 200) {
  std::string text;
  for (int i = 0; i < lines; ++i)
    text += "renglón " + std::to_string(i) + ": lluvias en la sierra y nieve en los puertos de montaña#";
  return text;
}

TextOp turnedOp(Canvas& canvas, const std::string& text, double angle = 90, double step = 8) {
  canvas.takeOps();
  canvas.setColor(kYellow);
  canvas.textRotated(0, 700, text, angle, {470, step});
  return std::get<TextOp>(canvas.takeOps().front());
}

// At real pace a rotated text is turned on a thread of its own and its picture uploaded a
// share a frame: no frame waits for it, and it shows only once whole, with the pixels it has
// when turned at once.
TEST(SdlRenderer, ARotatedTextTurnedInTheBackgroundShowsWholeWithTheSamePixels) {
  const std::string text = longTurnedText();
  // Returns the pixels of the first frame that shows the text and puts that frame's number in
  // *frames. Each run has its own Offscreen, so the second cannot find the first one's texture in
  // a cache.
  auto picture = [&](bool background, int* frames) {
    test::Offscreen off;
    std::vector<Uint32> pixels;
    // ASSERT macros cannot be used in a function that returns a value, so a failed start gives an
    // empty list, which the check after both runs catches.
    if (!off.ready()) return pixels;
    off.renderer->setTurnInBackground(background);
    Canvas canvas(*off.fonts);
    for (*frames = 1; *frames < 2000; ++*frames) {
      FrameRecord rec;
      rec.fill = kBlack;
      rec.ops = {turnedOp(canvas, text)};
      if (const std::vector<SdlRenderer::Copy> copies = copiesOf(off, rec); !copies.empty()) {
        int w = 0, h = 0;
        SDL_QueryTexture(copies[0].texture, nullptr, nullptr, &w, &h);
        // At 4 bytes a pixel the texture must exceed one frame's share, or the upload in several
        // shares would go untested.
        EXPECT_GT(size_t{4} * w * h, kTurnedUploadBytesPerFrame);
        break;
      }
      EXPECT_EQ(off.inkIn(0, 0, 480, 800), 0) << "half shown in frame " << *frames;
      // Gives the other thread time to work; with the limit of 2000 frames the loop waits at least
      // four seconds before it gives up.
      SDL_Delay(2);
    }
    EXPECT_GT(off.inkIn(0, 0, 480, 800), 0) << "shown in frame " << *frames;
    const SDL_Surface* s = off.renderer->surface();
    const auto* p = static_cast<const Uint32*>(s->pixels);
    pixels.assign(p, p + s->h * s->pitch / 4);
    return pixels;
  };
  int aside = 0, whole = 0;
  const std::vector<Uint32> turnedAside = picture(true, &aside);
  const std::vector<Uint32> atOnce = picture(false, &whole);
  ASSERT_FALSE(atOnce.empty());
  EXPECT_EQ(whole, 1);
  // Queued in frame 1, taken up in frame 2 at the earliest and uploaded in two shares.
  EXPECT_GT(aside, 2);
  EXPECT_LT(aside, 2000);
  // Compared with == inside EXPECT_TRUE, so a mismatch does not print the pixels of a 480 x 800
  // picture.
  EXPECT_TRUE(turnedAside == atOnce);
}

// A text dropped from the cache while it is turned stops being turned; drawn again, it comes
// back whole, and so do the texts queued after it.
TEST(SdlRenderer, ARotatedTextDroppedWhileTurnedShowsWhenDrawnAgain) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  RotatedTexts texts(off.renderer->sdl(), 1, 1, true);  // keeps only the last two frames'
  Canvas canvas(*off.fonts);
  const TextOp longText = turnedOp(canvas, longTurnedText(250), 45, 1);  // a long turn
  const TextOp shortText = turnedOp(canvas, "corto#girado");
  texts.nextFrame();
  // While a text is being turned, its entry exists but has no texture yet.
  EXPECT_EQ(texts.get(*off.fonts, longText)->texture, nullptr);
  SDL_Delay(50);  // the thread has started turning it
  // Three frames without a get() make the long text too old to keep, so it is dropped while its
  // turn may still be running.
  for (int i = 0; i < 3; ++i) texts.nextFrame();
  texts.get(*off.fonts, shortText);
  EXPECT_EQ(texts.size(), 1u);
  auto shows = [&](const TextOp& op) {
    // Each round is a new frame that asks for the text again, which keeps it from being dropped
    // while it waits. get() may return null or an entry without a texture until the turn is done.
    for (int i = 0; i < 2000; ++i, SDL_Delay(2)) {
      texts.nextFrame();
      const RotatedTexts::Entry* e = texts.get(*off.fonts, op);
      if (e && e->texture) return true;
    }
    return false;
  };
  // The short text was queued behind the dropped one, so this fails if an abandoned turn blocks
  // the queue. The long text is then requested from scratch.
  EXPECT_TRUE(shows(shortText));
  EXPECT_TRUE(shows(longText));
}

// A text being turned when the density changes comes back turned at the new density.
TEST(SdlRenderer, ARotatedTextTurnedAcrossADensityChangeShowsAtTheNewDensity) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  off.renderer->setTurnInBackground(true);
  Canvas canvas(*off.fonts);
  const std::string text = longTurnedText(100);
  auto frame = [&] {
    FrameRecord rec;
    rec.fill = kBlack;
    rec.ops = {turnedOp(canvas, text)};
    return copiesOf(off, rec);
  };
  // Puts the text in the queue at the old density; nothing may show yet, so the change below comes
  // before the turned text has been drawn.
  ASSERT_TRUE(frame().empty());
  // The order matters: the renderer reads its new density from the scale, and only then can the
  // fonts be set to the same value.
  SDL_RenderSetScale(off.renderer->sdl(), 2, 2);
  ASSERT_TRUE(off.renderer->updateDensity());
  off.fonts->setDensity(off.renderer->density());
  std::vector<SdlRenderer::Copy> copies;
  for (int i = 0; i < 2000 && copies.empty(); ++i, SDL_Delay(2)) copies = frame();
  ASSERT_EQ(copies.size(), 1u);
  int w = 0, h = 0;
  SDL_QueryTexture(copies[0].texture, nullptr, nullptr, &w, &h);
  // The texture is measured in pixels and the destination in units, so at density 2 the texture is
  // twice as wide; a turn kept from the old density would be about as wide as the destination. The
  // 1 allows for rounding.
  EXPECT_NEAR(w, 2 * copies[0].dst.w, 1);
}

// At real pace a rotated text just below the display is turned before it scrolls on, and
// shows in the first frame it reaches the display.
TEST(SdlRenderer, ARotatedTextNearTheDisplayIsTurnedBeforeItScrollsOn) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  off.renderer->setTurnInBackground(true);
  Canvas canvas(*off.fonts);
  auto copies = [&](double viewTop) {
    FrameRecord rec;
    rec.fill = kBlack;
    rec.viewTop = viewTop;
    rec.ops = {turnedOp(canvas, "corto#girado")};
    return textCopies(copiesOf(off, rec)).size();
  };
  for (int i = 0; i < 250; ++i, SDL_Delay(2)) ASSERT_EQ(copies(-400), 0u);
  EXPECT_EQ(copies(0), 1u);
}

// A text whose turned lines would take too large a texture, such as one word of thousands of
// units at 45 degrees, is drawn line by line, each cut to what can show.
TEST(SdlRenderer, ARotatedTextTooLargeForOneTextureIsDrawnLineByLine) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  Canvas canvas(*off.fonts);
  canvas.textRotated(16, 700, std::string(3000, 'M') + " fin", 45, {480, 1});
  FrameRecord rec;
  rec.fill = kBlack;
  rec.ops = canvas.takeOps();
  const std::vector<SdlRenderer::Copy> copies = copiesOf(off, rec);
  ASSERT_FALSE(copies.empty());
  for (const SdlRenderer::Copy& c : copies) {
    int w = 0, h = 0;
    SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h);
    EXPECT_LT(w, 2048);
    EXPECT_LT(h, 2048);
  }
  EXPECT_GT(off.inkIn(16, 300, 480, 700), 0);
}

// A frame that would draw what the output shows already is not drawn; every change that
// could show is.
TEST(SdlRenderer, AFrameLikeTheOneShownIsNotDrawnAgain) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  off.renderer->setTurnInBackground(true);
  Canvas canvas(*off.fonts);
  auto picture = swatch(off.renderer->sdl(), 255);
  struct Look {
    double viewTop = 0;
    Color color = kWhite;
    bool turned = false;
  };
  auto frame = [&](const Look& look) {
    canvas.setColor(look.color);
    canvas.text(16, 100, "Nublado");
    canvas.image(picture, 0, 100, 300);
    if (look.turned) canvas.textRotated(300, 700, longTurnedText(60), 90, {470, 8});
    FrameRecord rec;
    rec.fill = kBlack;
    rec.viewTop = look.viewTop;
    rec.ops = canvas.takeOps();
    rec.number = off.frames++;
    return off.renderer->draw(rec, *off.fonts);
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    Look look;
    bool drawn;
  };
  const std::vector<Step> steps = {
      {"the first frame", [] {}, {}, true},
      {"the same frame again", [] {}, {}, false},
      {"scrolled", [] {}, {10}, true},
      {"the text in another colour", [] {}, {10, kYellow}, true},
      {"unchanged since", [] {}, {10, kYellow}, false},
      {"its picture gone", [&] { picture->gone = true; }, {10, kYellow}, true},
      {"still gone", [] {}, {10, kYellow}, false},
      {"its picture on its way", [&] { picture->onItsWay = true; }, {10, kYellow}, true},
      {"still on its way", [] {}, {10, kYellow}, false},
      {"its picture failed", [&] { picture->onItsWay = false; }, {10, kYellow}, true},
      {"its picture arrived", [&] { picture->gone = false; }, {10, kYellow}, true},
      {"the density changed",
       [&] {
         SDL_RenderSetScale(off.renderer->sdl(), 2, 2);
         off.renderer->updateDensity();
         off.fonts->setDensity(off.renderer->density());
       },
       {10, kYellow},
       true},
      {"a rotated text is being turned", [] {}, {10, kYellow, true}, true},
  };
  for (const Step& s : steps) {
    s.change();
    EXPECT_EQ(frame(s.look), s.drawn) << s.what;
  }
  // Drawn in every frame until the rotated text shows, then no more.
  int drawn = 0;
  for (int i = 0; i < 2000 && frame({10, kYellow, true}); ++i, SDL_Delay(2)) ++drawn;
  EXPECT_GT(drawn, 0);
  EXPECT_LT(drawn, 2000);
  EXPECT_FALSE(frame({10, kYellow, true}));
}

// The renderer keeps the record it is given, moved in without a copy; a dialog shown over
// that frame is copied and drawn when it opens or changes, not in every step it stays open.
TEST(SdlRenderer, ADialogOverTheFrameShownIsDrawnWhenItChanges) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  Canvas canvas(*off.fonts);
  canvas.text(16, 100, "Nublado");
  FrameRecord rec;
  rec.fill = kBlack;
  rec.ops = canvas.takeOps();
  const DrawOp* ops = rec.ops.data();
  EXPECT_TRUE(off.renderer->draw(std::move(rec), *off.fonts));
  EXPECT_EQ(off.renderer->frame().ops.data(), ops) << "moved in";
  canvas.text(100, 400, "Sin conexi\u00f3n");
  const std::vector<DrawOp> dialog = canvas.takeOps();
  canvas.text(100, 400, "Otro aviso");
  const std::vector<DrawOp> other = canvas.takeOps();
  struct Step {
    const char* what;
    const std::vector<DrawOp>& overlay;
    bool drawn;
  };
  const std::vector<DrawOp> none;
  const Step steps[] = {
      {"a dialog opens", dialog, true},
      {"it stays open", dialog, false},
      {"another dialog follows it", other, true},
      {"that one stays", other, false},
      {"it closes", none, true},
      {"closed", none, false},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(off.renderer->drawOver(s.overlay, *off.fonts), s.drawn) << s.what;
    EXPECT_EQ(off.renderer->frame().overlay.size(), s.overlay.size()) << s.what;
    EXPECT_EQ(off.renderer->frame().ops.data(), ops) << s.what;
  }
}

// Of a line of 100 KB, the part that reaches the display shows wherever along the line the
// display stands, however far from the line's start.
TEST(SdlRenderer, TheVisiblePartOfALongLineShowsFarAlongIt) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  std::string line;
  while (line.size() < (100u << 10)) line += "lluvia en la sierra ";
  for (const double x : {16.0, -2000.0, -40000.0, -400000.0}) {
    Canvas canvas(*off.fonts);
    canvas.text(x, 100, line);
    FrameRecord rec;
    rec.fill = kBlack;
    rec.ops = canvas.takeOps();
    off.draw(rec);
    EXPECT_GT(off.inkIn(0, 95, 60, 130), 20) << "at the left, from x " << x;
    EXPECT_GT(off.inkIn(420, 95, 480, 130), 20) << "at the right, from x " << x;
  }
}

/// Every byte of an offscreen renderer's picture.
std::vector<Uint8> surfacePixels(const SdlRenderer& renderer) {
  const SDL_Surface* s = renderer.surface();
  const auto* p = static_cast<const Uint8*>(s->pixels);
  return std::vector<Uint8>(p, p + s->pitch * s->h);
}

/// The pictures of the content that `record(viewTop, empty)` makes, at `viewTop`, drawn whole
/// and then through tiles: the first frame after the view top moves with other ops before it
/// draws the content whole, a scroll from 40 units above draws it through tiles.
template <typename Record>
std::pair<std::vector<Uint8>, std::vector<Uint8>> untiledAndTiled(SdlRenderer& renderer,
                                                                  const SdlFonts& fonts,
                                                                  Record record, double viewTop) {
  renderer.draw(record(0, true), fonts);
  renderer.draw(record(viewTop, false), fonts);
  std::vector<Uint8> untiled = surfacePixels(renderer);
  renderer.draw(record(viewTop - 40, false), fonts);
  renderer.draw(record(viewTop, false), fonts);
  return {std::move(untiled), surfacePixels(renderer)};
}

// Scrolled content is composed into tiles and copied: a tile is kept while its ops stay the
// same, composed again when one of them changes or a picture in it arrives, and the display
// shows the pixels it shows drawn without tiles. The ops pinned to the display (here the last
// one, which moves with the view top) are drawn over the tiles.
TEST(SdlRenderer, ScrolledContentIsCopiedAsTilesKeptWhileTheirOpsStayTheSame) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  Canvas canvas(*off.fonts);
  auto picture = swatch(off.renderer->sdl(), 255);
  picture->onItsWay = true;
  std::string many;
  for (int i = 0; i < 80; ++i) many += "renglón " + std::to_string(i) + " de la revista#";
  struct Look {
    double viewTop = 0;
    Color color = kWhite;
    bool empty = false;
  };
  auto record = [&](const Look& look) {
    canvas.takeOps();
    if (!look.empty) {
      canvas.setColor(kWhite);
      canvas.text(16, 40, many);
      canvas.line(0, 480, 700, kLime, kGreen);
      canvas.image(picture, 0, 100, 900, 4, 4);
      canvas.textRotated(440, 500, "Lluvias en la sierra", 90, {480, 1});
      canvas.setColor(look.color);
      canvas.text(200, 1000, "Nublado");
      canvas.image(off.art->image("muestra"), 0, 300, look.viewTop + 600);
    }
    FrameRecord rec;
    rec.fill = kBlack;
    rec.viewTop = look.viewTop;
    rec.ops = canvas.takeOps();
    return rec;
  };
  struct Drawn {
    size_t tiles = 0, composed = 0, other = 0;
  };
  auto frame = [&](const Look& look) {
    FrameRecord rec = record(look);
    Drawn d;
    off.renderer->redrawNext();
    for (const SdlRenderer::Copy& c : copiesOf(off, rec)) {
      int w = 0, h = 0;
      SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h);
      ++(c.intoTile ? d.composed : w == 480 && h == kTileHeight ? d.tiles : d.other);
    }
    return d;
  };
  auto pixels = [&] { return surfacePixels(*off.renderer); };
  // Drawn alone, without tiles: the view top moves with other ops before.
  frame({0, kWhite, true});
  EXPECT_EQ(frame({260}).tiles, 0u);
  const std::vector<Uint8> untiled = pixels();
  const Drawn first = frame({200});
  const Drawn tiled = frame({260});
  EXPECT_EQ(tiled.tiles, 7u);  // 256 to 1152: tiles 2 to 8
  EXPECT_EQ(tiled.other, 1u);  // the pinned picture
  EXPECT_GT(tiled.composed, 0u);  // tile 8, new on the display
  EXPECT_TRUE(pixels() == untiled) << "tiled pixels differ from the untiled draw";
  struct Step {
    const char* what;
    std::function<void()> change;
    Look look;
    bool composed;
  };
  const std::vector<Step> steps = {
      {"the same content again", [] {}, {260}, false},
      {"scrolled within the same tiles", [] {}, {300}, false},
      {"one text in another colour", [] {}, {300, kYellow}, true},
      {"unchanged since", [] {}, {300, kYellow}, false},
      {"its pending picture arrived", [&] { picture->onItsWay = false; }, {300, kYellow}, true},
      {"unchanged since", [] {}, {300, kYellow}, false},
  };
  for (const Step& s : steps) {
    s.change();
    const Drawn d = frame(s.look);
    EXPECT_EQ(d.composed > 0, s.composed) << s.what;
    EXPECT_EQ(d.other, 1u) << s.what;
  }
  // What changed is composed again, and the rest of the content is not: only the tile that
  // holds the text changed.
  const Drawn recoloured = frame({300, kWhite});
  EXPECT_GT(recoloured.composed, 0u);
  EXPECT_LT(recoloured.composed, first.composed / 2);
}

// At fractional densities the tiles show what the content drawn without tiles shows: its
// pictures, scaled and cut at a tile's edge, and its texts, level and turned, land on the
// same pixels, whatever the view top.
TEST(SdlRenderer, TilesShowTheUntiledPixelsAtFractionalDensities) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  auto picture = swatch(off.renderer->sdl(), 255);
  std::string many;
  for (int i = 0; i < 80; ++i) many += "renglón " + std::to_string(i) + " de la revista#";
  for (const double density : {1.25, 1.5, 1.75}) {
    std::string error;
    auto renderer = SdlRenderer::offscreen(&error, density);
    ASSERT_TRUE(renderer) << error;
    renderer->updateDensity();
    off.fonts->setDensity(renderer->density());
    Canvas canvas(*off.fonts);
    auto record = [&](double viewTop, bool empty = false) {
      if (!empty) {
        canvas.setColor(kWhite);
        canvas.text(16, 40, many);
        canvas.image(off.art->image("muestra"), 0, 30, 250, 3.3, 2.7);
        canvas.image(picture, 0, 100, 333, 7.7, 11.3);
        canvas.image(picture, 0, 250, 380.5, 3, 9.1);
        canvas.line(0, 480, 700, kLime, kGreen);
        canvas.textRotated(440, 500.3, "Lluvias en la sierra", 90, {480, 1});
      }
      FrameRecord rec;
      rec.fill = kBlack;
      rec.viewTop = viewTop;
      rec.ops = canvas.takeOps();
      rec.number = off.frames++;
      return rec;
    };
    for (const double viewTop : {260.0, 300.0, 302.0, 310.0}) {
      const auto [untiled, tiled] = untiledAndTiled(*renderer, *off.fonts, record, viewTop);
      size_t differ = 0;
      for (size_t i = 0; i < tiled.size(); ++i) differ += std::abs(tiled[i] - untiled[i]) > 40;
      EXPECT_EQ(differ, 0u) << "density " << density << ", view top " << viewTop;
    }
  }
  off.fonts->setDensity(1);
}

// A picture in a tile that shows is told so in every frame drawn, whether its tile is
// composed in that frame or kept from one before, also while it is on its way and where its
// part of the tile is off the display; one whose tile is off the display is not.
TEST(SdlRenderer, PicturesInTilesThatShowAreToldSoInEveryFrame) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  Canvas canvas(*off.fonts);
  auto picture = swatch(off.renderer->sdl(), 255);
  struct Step {
    const char* what;
    double viewTop;
    bool onItsWay, told;
  };
  // The picture stands in tile 7, from 896 to 1024.
  const std::vector<Step> steps = {
      {"drawn whole", 600, false, true},
      {"its tile composed", 560, false, true},
      {"its tile kept", 520, false, true},
      {"its tile kept, the picture above the display", 1000, false, true},
      {"on its way again, its tile composed anew", 980, true, true},
      {"its tile kept while on its way", 960, true, true},
      {"its tile off the display", 0, false, false},  // tiles 0 to 6
  };
  for (const Step& s : steps) {
    picture->onItsWay = s.onItsWay;
    canvas.image(picture, 0, 100, 900);
    FrameRecord rec;
    rec.fill = kBlack;
    rec.viewTop = s.viewTop;
    rec.ops = canvas.takeOps();
    const int before = picture->marked;
    off.draw(rec);
    EXPECT_EQ(picture->marked > before, s.told) << s.what;
  }
}

// Where a tile is no whole number of pixels high, as in a window of 432 x 720 (0.9), the tiles
// still meet: no row of the fill shows through a picture that covers the display.
TEST(SdlRenderer, TilesMeetWithoutAGapWhereTheyAreNoWholeNumberOfPixelsHigh) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  for (const double scale : {0.9, 1.1, 1.3}) {
    std::string error;
    auto renderer = SdlRenderer::offscreen(&error, scale);
    ASSERT_TRUE(renderer) << error;
    auto picture = swatch(renderer->sdl(), 255);
    Canvas canvas(*off.fonts);
    for (const double viewTop : {0.0, 300.0, 301.0, 457.0}) {
      canvas.image(picture, 0, 0, 0, 60, 400);  // 480 x 3200
      FrameRecord rec;
      rec.fill = kBlack;
      rec.viewTop = viewTop;
      rec.ops = canvas.takeOps();
      rec.number = off.frames++;
      renderer->draw(rec, *off.fonts);
      const SDL_Surface* s = renderer->surface();
      int bareRows = 0;
      for (int y = 0; y < s->h; ++y)
        bareRows += static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + s->w / 2] ==
                    SDL_MapRGB(s->format, 0, 0, 0);
      EXPECT_EQ(bareRows, 0) << "scale " << scale << ", view top " << viewTop;
    }
  }
}

/// A picture of 16 x 16 units at `density` pixels a unit whose texels run through every
/// alpha, from clear to opaque, and through colours, as a row's card's edge and panel do.
std::shared_ptr<SurfacePicture> alphaRamp(SDL_Renderer* r, double density) {
  const int side = static_cast<int>(16 * density);
  SDL_Surface* s = newSurface(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const int alpha = std::min(255, (y * side + x) * 256 / (side * side - 1));
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
          SDL_MapRGBA(s->format, static_cast<Uint8>(x * 15), 120, static_cast<Uint8>(y * 15),
                      static_cast<Uint8>(alpha));
    }
  return std::make_shared<SurfacePicture>(r, s, 16, 16);
}

// Translucent pictures, tinted or faded, on the bare fill or over a text, and cut at a tile's
// edge, show in tiles the pixels drawn without tiles, at whole and fractional densities.
TEST(SdlRenderer, TranslucentPicturesInTilesShowTheUntiledPixels) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  struct Case {
    const char* what;
    Color fill, tint;
    double alpha;
    bool overText;  ///< a text under it, in the same tile
  };
  const std::vector<Case> cases = {
      {"alone on the fill", kBlack, kWhite, 1, false},
      {"on another fill", kGreen, kWhite, 1, false},
      {"tinted", kBlack, kYellow, 1, false},
      {"faded", kGreen, kWhite, 0.5, false},
      {"over a text", kBlack, kWhite, 1, true},
  };
  for (const double density : {1.0, 1.5}) {
    std::string error;
    auto renderer = SdlRenderer::offscreen(&error, density);
    ASSERT_TRUE(renderer) << error;
    renderer->updateDensity();
    off.fonts->setDensity(renderer->density());
    auto picture = alphaRamp(renderer->sdl(), density);
    Canvas canvas(*off.fonts);
    for (const Case& c : cases) {
      auto record = [&](double viewTop, bool empty = false) {
        if (!empty) {
          canvas.setColor(kWhite);
          if (c.overText) canvas.text(90, 1006, "Nublado sobre la sierra");
          canvas.image(picture, 0, 100, 1000, 1, 1, c.tint, c.alpha);
          canvas.image(picture, 0, 300, 1018, 1, 1, c.tint, c.alpha);  // across tiles 7 and 8
        }
        FrameRecord rec;
        rec.fill = c.fill;
        rec.viewTop = viewTop;
        rec.ops = canvas.takeOps();
        rec.number = off.frames++;
        return rec;
      };
      const auto [untiled, tiled] = untiledAndTiled(*renderer, *off.fonts, record, 700);
      EXPECT_TRUE(tiled == untiled) << c.what << " at density " << density;
    }
  }
  off.fonts->setDensity(1);
}

/// The real art and fonts offscreen, and the start screen's splash among the art, its SVG read.
class SplashArt : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(off.ready()) << off.error;
    std::vector<std::string> errors;
    for (const ArtEntry& e : loadManifests(TC_ART_DIR, &errors))
      if (e.name == "fondo_inicio") splash = e;
    ASSERT_TRUE(splash && splash->label);
    std::string error;
    svg = readSvg(*splash, &error);
    ASSERT_TRUE(svg) << error;
  }
  test::Offscreen off;
  std::optional<ArtEntry> splash;
  std::optional<std::string> svg;
};

// The splash rasterised when the app is built, its label drawn in, is read back with the
// pixels that rasterising its SVG and drawing its label give, and names the label's font file;
// a strip made from another SVG, at another density, cut short, or with a font file changed
// since is not taken.
TEST_F(SplashArt, APrerenderedStripIsTakenOnlyForItsOwnSvgSizeAndFont) {
  std::string error;
  SDL_Surface* strip = rasteriseArt(*splash, *off.fonts, &error);
  ASSERT_NE(strip, nullptr) << error;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tc-prerendered-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "strip", font = dir / "face.ttf";
  std::filesystem::copy_file(off.fonts->file(splash->label->font), font);
  ASSERT_TRUE(writePrerendered(file.string(), *svg, strip, font.string(), &error)) << error;
  std::string labelFont;
  SDL_Surface* read = readPrerendered(file.string(), *splash, *svg, 1, &labelFont);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(labelFont, font.string());
  bool same = read->w == strip->w && read->h == strip->h;
  for (int y = 0; same && y < strip->h; ++y)
    same = std::memcmp(static_cast<Uint8*>(read->pixels) + y * read->pitch,
                       static_cast<Uint8*>(strip->pixels) + y * strip->pitch,
                       static_cast<size_t>(strip->w) * 4) == 0;
  EXPECT_TRUE(same);
  SDL_FreeSurface(read);
  EXPECT_EQ(readPrerendered(file.string(), *splash, *svg + " ", 1, &labelFont), nullptr)
      << "another SVG";
  EXPECT_EQ(readPrerendered(file.string(), *splash, *svg, 2, &labelFont), nullptr)
      << "another density";
  std::ofstream(font, std::ios::app) << "x";
  EXPECT_EQ(readPrerendered(file.string(), *splash, *svg, 1, &labelFont), nullptr)
      << "another font file";
  ASSERT_TRUE(writePrerendered(file.string(), *svg, strip, "", &error)) << error;
  std::filesystem::resize_file(file, std::filesystem::file_size(file) - 1);
  EXPECT_EQ(readPrerendered(file.string(), *splash, *svg, 1, &labelFont), nullptr) << "cut short";
  std::filesystem::remove_all(dir);
  SDL_FreeSurface(strip);
}

/// A splash whose label was drawn in when the app was built is drawn as it was while its font
/// file is the fonts' own, and made again with theirs when they found another file.
TEST_F(SplashArt, APrerenderedLabelFromAnotherFontFileIsDrawnAgain) {
  std::string error;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tc-relabel-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(splash->folder + "/" + splash->file, dir / splash->file);
  const std::string own = off.fonts->file(splash->label->font), copy = (dir / "face.ttf").string();
  std::filesystem::copy_file(own, copy);
  ArtEntry entry = *splash;
  entry.folder = dir.string();
  // A red strip stands for the one drawn when the app was built.
  SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 480, 800, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(red, nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
  for (const auto& [labelFont, kept] : {std::pair{own, true}, std::pair{copy, false}}) {
    ASSERT_TRUE(writePrerendered(prerenderedPath(entry), *svg, red, labelFont, &error)) << error;
    std::vector<std::string> errors;
    SdlArt built(off.renderer->sdl(), *off.fonts, {entry}, &errors);
    Canvas canvas(*off.fonts);
    canvas.image(built.image("fondo_inicio"), 0, 0, 0);
    FrameRecord rec;
    rec.fill = kBlack;
    rec.ops = canvas.takeOps();
    off.draw(rec);
    const SDL_Color p = off.pixel(10, 10);
    EXPECT_EQ(p.r == 255 && p.g == 0 && p.b == 0, kept) << labelFont << ": " << show(p);
  }
  SDL_FreeSurface(red);
  std::filesystem::remove_all(dir);
}

// A host's idle frames make the art's textures one image a call, in manifest order, until
// every image that could be built has its texture; an image that could not be built is
// passed over.
TEST(SdlArt, TexturesAreMadeAheadOneImageACall) {
  test::Offscreen off;
  ASSERT_TRUE(off.ready()) << off.error;
  std::vector<std::string> errors;
  std::vector<ArtEntry> entries = loadManifests(TC_ART_DIR, &errors);
  ASSERT_GE(entries.size(), 2u);
  entries.resize(2);
  ArtEntry missing = entries[0];
  missing.name = "missing";
  missing.file = "missing.svg";
  entries.insert(entries.begin() + 1, missing);
  SdlArt art(off.renderer->sdl(), *off.fonts, entries, &errors);
  EXPECT_EQ(errors.size(), 1u);
  art.finish();
  int made = 0;
  while (art.prepareNext()) ASSERT_LE(++made, 3);
  EXPECT_EQ(made, 2);
  EXPECT_FALSE(art.prepareNext());
}

}  // namespace
}  // namespace tc
