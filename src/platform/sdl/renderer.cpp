#include "platform/sdl/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <tuple>
#include <vector>

#include "platform/budgets.h"
#include "platform/sdl/art.h"
#include "platform/sdl/png_writer.h"
#include "platform/window_place.h"
#include "platform/window_size.h"
#include "platform/sdl/textured_image.h"
#include "platform/utf8.h"

namespace tc {

namespace {

constexpr int kLogicalWidth = static_cast<int>(kContentWidth);
constexpr int kLogicalHeight = static_cast<int>(kDisplayHeight);

std::string sdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }


/// How many characters from the start of `text` fit in `width` pixels, and how wide they
/// are, as TTF_MeasureUTF8 finds them. The font lays out all the text it is given: it is
/// given a prefix, doubled until what fits ends well before the prefix does, so that a line
/// of a megabyte costs what its visible part does.
void measureFitting(TTF_Font* face, std::string_view text, int width, int* extent, int* chars) {
  // Characters that fit stand this far from the cut, beyond the reach of its shaping.
  constexpr int kClearOfCut = 16;
  for (size_t bytes = 1024;; bytes *= 2) {
    size_t cut = std::min(bytes, text.size());
    while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
      --cut;  // not inside a character
    const std::string prefix(text.substr(0, cut));
    TTF_MeasureUTF8(face, prefix.c_str(), width, extent, chars);
    if (cut == text.size() ||
        static_cast<size_t>(*chars) + kClearOfCut < utf8::count(prefix))
      return;
  }
}

/// Of a line drawn from the anchor (x, y) along (dx, dy): its text from the first character
/// that can reach the display up to the last, and the distance of that character from the
/// anchor. Every visible point lies within half the display's diagonal of its centre, and a
/// glyph stands at most the font's height off the line. Empty when nothing can show.
std::pair<std::string, double> findVisiblePart(TTF_Font* face, const std::string& text,
                                               double x, double y, double dx, double dy) {
  const double reach = std::hypot(kLogicalWidth, kLogicalHeight) / 2 + TTF_FontHeight(face);
  const double along = (kLogicalWidth / 2.0 - x) * dx + (kLogicalHeight / 2.0 - y) * dy;
  const double from = std::max(0.0, along - reach), to = along + reach;
  if (to <= 0) return {};
  constexpr double kMaxMeasure = 1 << 30;
  int skipped = 0, skippedChars = 0, kept = 0, keptChars = 0;
  measureFitting(face, text, static_cast<int>(std::min(from, kMaxMeasure)), &skipped,
                 &skippedChars);
  const std::string_view rest =
      std::string_view(text).substr(utf8::offset(text, static_cast<size_t>(skippedChars)));
  measureFitting(face, rest, static_cast<int>(std::min(to - skipped, kMaxMeasure)), &kept,
                 &keptChars);
  return {std::string(rest.substr(0, utf8::offset(rest, static_cast<size_t>(keptChars) + 1))),
          skipped};
}

/// Room left for the window's frame (title bar and borders), which is not known before the
/// window is shown.
constexpr int kFrameAllowance = 48;

/// Where the first window goes: the largest window of the screen's shape that fits, frame
/// included, in the usable area of the display (less panels and docks), centred there. A
/// new window's position is that of its frame's corner on X11.
SDL_Rect firstWindowPlace() {
  SDL_Rect usable{0, 0, kLogicalWidth, kLogicalHeight + kFrameAllowance};
  SDL_GetDisplayUsableBounds(0, &usable);
  const int roomW = usable.w - kFrameAllowance / 4, roomH = usable.h - kFrameAllowance;
  const WindowSize size = largestWindow(roomW, roomH);
  return {usable.x + std::max(0, roomW - size.w) / 2, usable.y + std::max(0, roomH - size.h) / 2,
          size.w, size.h};
}

/// Where the window opens: where it was when last closed, when that still fits a display
/// with room for its frame; else the first window's place.
SDL_Rect openingPlace() {
  if (const std::optional<WindowPlace> kept = rememberedWindowPlace())
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect u{};
      if (SDL_GetDisplayUsableBounds(i, &u) == 0 &&
          placeFits(*kept, {u.x, u.y, u.w, u.h}, kFrameAllowance / 4, kFrameAllowance))
        return {kept->x, kept->y, kept->w, kept->h};
    }
  return firstWindowPlace();
}

/// Keeps the window's place for the next run: the corner of its frame, where a new window is
/// put, and the size of what it shows. A minimised window keeps the place kept before.
void keepPlace(SDL_Window* w) {
  if (SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED) return;
  int x = 0, y = 0, width = 0, height = 0, top = 0, left = 0;
  SDL_GetWindowPosition(w, &x, &y);
  SDL_GetWindowSize(w, &width, &height);
  if (SDL_GetWindowBordersSize(w, &top, &left, nullptr, nullptr) != 0) top = left = 0;
  rememberWindowPlace({x - left, y - top, width, height});  // not kept: the next run opens anew
}

/// One axis of a texture copy: the source texels [first, first + count) drawn over
/// [pos, pos + len) of the display, in mirror order when flipped.
struct CopyAxis {
  int first, count;
  double pos, len;
  bool flipped;
};

/// Cuts one axis of a copy down to the whole source texels that reach [0, limit). False when
/// none does.
bool clipAxis(CopyAxis& a, double limit) {
  const double scale = a.len / a.count;
  double lo = std::max(0.0, -a.pos), hi = std::min(a.len, limit - a.pos);
  if (hi <= lo) return false;
  if (a.flipped) std::tie(lo, hi) = std::pair(a.len - hi, a.len - lo);  // from the far end
  const int i0 = static_cast<int>(std::floor(lo / scale));
  const int i1 = std::min(a.count, static_cast<int>(std::ceil(hi / scale)));
  if (i1 <= i0) return false;
  a.pos = a.flipped ? a.pos + a.len - i1 * scale : a.pos + i0 * scale;
  a.first += i0;
  a.count = i1 - i0;
  a.len = a.count * scale;
  return true;
}

/// The pieces of one axis of a copy, held in place (axisPieces says why three do).
struct AxisPieces {
  std::array<CopyAxis, 3> piece;
  int count = 0;
  const CopyAxis* begin() const { return piece.data(); }
  const CopyAxis* end() const { return piece.data() + count; }
  void add(const CopyAxis& a) { piece[static_cast<size_t>(count++)] = a; }
};

/// The pieces in which one axis of a copy that reaches past the display is drawn. The
/// software renderer scales a copy through a surface of its full size, which for a picture
/// drawn larger than its texture is many times the display, every frame: the copy is cut to
/// the texels that show. Where one texel is larger than the display (a huge scale), each of
/// the few texels that show is drawn alone and cut to the display, which changes nothing of
/// what it shows, since a texel is one colour. Texels at least the display wide reach it two
/// at most, and a third only by rounding at its edges, so three pieces always do.
AxisPieces axisPieces(CopyAxis a, double limit) {
  AxisPieces pieces;
  if (a.pos >= 0 && a.pos + a.len <= limit) {
    pieces.add(a);
    return pieces;
  }
  if (!clipAxis(a, limit)) return pieces;
  const double scale = a.len / a.count;
  if (scale < limit) {
    pieces.add(a);
    return pieces;
  }
  for (int k = 0; k < a.count && pieces.count < static_cast<int>(pieces.piece.size()); ++k) {
    const double from = std::max(0.0, a.pos + k * scale);
    const double to = std::min(limit, a.pos + (k + 1) * scale);
    const int texel = a.first + (a.flipped ? a.count - 1 - k : k);
    if (to > from) pieces.add({texel, 1, from, to - from, a.flipped});
  }
  return pieces;
}

/// Whether a rectangle of the display's coordinates reaches the display, or the top
/// `height` units of it.
bool onDisplay(double x, double y, double w, double h, double height = kLogicalHeight) {
  return x < kLogicalWidth && y < height && x + w > 0 && y + h > 0;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Window* w, SDL_Surface* s, SDL_Renderer* r)
    : window_(w), surface_(s), renderer_(r),
      texts_(std::make_unique<TextCache>(r, kTextCacheBytes)),
      rotated_(std::make_unique<RotatedTexts>(r, kRotatedTextBytes, density_, false)) {
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  truncates_ = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  frame_.fill = kBlack;  // what a dialog that opens before the first frame stands over
  placeholder_ = gradient(kWhite, kWhite, 1);
  if (window_) SDL_AddEventWatch(watchWindow, this);
}

int SdlRenderer::watchWindow(void* self, SDL_Event* e) {
  auto* renderer = static_cast<SdlRenderer*>(self);
  // The window's picture is gone or stands elsewhere: uncovered, resized, shown again, or
  // the renderer's textures and targets were lost.
  const bool lost =
      (e->type == SDL_WINDOWEVENT && e->window.windowID == SDL_GetWindowID(renderer->window_) &&
       e->window.event != SDL_WINDOWEVENT_MOVED && e->window.event != SDL_WINDOWEVENT_ENTER &&
       e->window.event != SDL_WINDOWEVENT_LEAVE && e->window.event != SDL_WINDOWEVENT_FOCUS_GAINED &&
       e->window.event != SDL_WINDOWEVENT_FOCUS_LOST) ||
      e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET;
  if (lost) renderer->exposed_ = true;
  return 1;
}

SdlRenderer::~SdlRenderer() {
  if (window_) {
    SDL_DelEventWatch(watchWindow, this);
    keepPlace(window_);
  }
  texts_.reset();
  rotated_.reset();
  tiles_.clear();
  for (auto& [key, texture] : gradients_) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
}

std::unique_ptr<SdlRenderer> SdlRenderer::window(std::string* error) {
  // Without a display SDL falls back to drivers whose windows nobody can see.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver.empty() || driver == "offscreen" || driver == "dummy") {
    *error = "no display to open a window on (use --headless)";
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  const SDL_Rect place = openingPlace();
  SDL_Window* w = SDL_CreateWindow("Tarvik Clima", place.x, place.y, place.w, place.h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w) {
    *error = sdlError("cannot open a window");
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
  if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    *error = sdlError("cannot create a renderer");
    SDL_DestroyWindow(w);
    return nullptr;
  }
  // After the renderer: an OpenGL renderer makes the window anew, and the new one would not
  // tell the window manager its minimum size.
  SDL_SetWindowMinimumSize(w, kMinWindow.w, kMinWindow.h);
  SDL_RenderSetLogicalSize(r, kLogicalWidth, kLogicalHeight);
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(w, nullptr, r));
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen(std::string* error, double scale) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
      0, static_cast<int>(std::lround(kLogicalWidth * scale)),
      static_cast<int>(std::lround(kLogicalHeight * scale)), 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
  if (!r) {
    *error = sdlError("cannot create the offscreen renderer");
    if (s) SDL_FreeSurface(s);
    return nullptr;
  }
  SDL_RenderSetLogicalSize(r, kLogicalWidth, kLogicalHeight);
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(nullptr, s, r));
}

namespace {

bool sameOp(const ImageOp& a, const ImageOp& b) {
  return a.image == b.image && a.frame == b.frame && a.x == b.x && a.y == b.y && a.w == b.w &&
         a.h == b.h && a.xscale == b.xscale && a.yscale == b.yscale && a.tint == b.tint &&
         a.alpha == b.alpha;
}

/// The same layout stands for the same text, font, wrap and step.
bool sameOp(const TextOp& a, const TextOp& b) {
  return a.lines.identity() == b.lines.identity() && a.x == b.x && a.y == b.y && a.w == b.w &&
         a.font == b.font && a.color == b.color && a.wrap == b.wrap && a.step == b.step &&
         a.angle == b.angle;
}

bool sameOp(const LineOp& a, const LineOp& b) {
  return a.x0 == b.x0 && a.x1 == b.x1 && a.y == b.y && a.from == b.from && a.to == b.to;
}

/// Whether two ops draw the same.
bool sameOp(const DrawOp& a, const DrawOp& b) {
  return a.index() == b.index() &&
         std::visit([&](const auto& o) { return sameOp(o, std::get<std::decay_t<decltype(o)>>(b)); },
                    a);
}

/// Whether two lists of ops draw the same, their pictures as they are.
bool sameOps(const std::vector<DrawOp>& a, const std::vector<DrawOp>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const DrawOp& x, const DrawOp& y) { return sameOp(x, y); });
}

}  // namespace

bool SdlRenderer::draw(FrameRecord rec, const SdlFonts& fonts) {
  if (!sameOps(frame_.ops, rec.ops) || !sameOps(frame_.overlay, rec.overlay) ||
      frame_.fill != rec.fill || frame_.viewTop != rec.viewTop)
    shown_.reset();
  followScroll(rec);
  frame_ = std::move(rec);
  return drawFrame(fonts);
}

bool SdlRenderer::drawOver(const std::vector<DrawOp>& overlay, const SdlFonts& fonts) {
  if (!sameOps(frame_.overlay, overlay)) {
    frame_.overlay = overlay;
    shown_.reset();
  }
  return drawFrame(fonts);
}

bool SdlRenderer::drawFrame(const SdlFonts& fonts) {
  fonts_ = &fonts;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // Lost targets take the tiles' pictures with them.
  if (exposed_.exchange(false))
    tiles_.clear();
  else if (!observer_ && showsAlready(w, h))
    return false;
  // The caches age by the frames drawn: a frame not drawn shows what the last one drew.
  if (drawnFrame_ != frame_.number) {
    drawnFrame_ = frame_.number;
    texts_->nextFrame();
    rotated_->nextFrame();
    visibleParts_.nextFrame();
    tiles_.nextFrame();
  }
  waiting_ = false;
  replay(frame_.fill, frame_.ops, frame_.overlay, frame_.viewTop);
  drawnSincePresent_ = true;
  shown_.reset();
  if (waiting_) return true;  // drawn again once the rotated text shows
  Shown shown{{}, w, h};
  for (const DrawOp& op : frame_.ops)
    if (const auto* image = std::get_if<ImageOp>(&op))
      shown.textures.push_back(shownTexture(*image, frame_.viewTop));
  for (const DrawOp& op : frame_.overlay)
    if (const auto* image = std::get_if<ImageOp>(&op)) shown.textures.push_back(shownTexture(*image, 0));
  shown_ = std::move(shown);
  return true;
}


void SdlRenderer::replay(const std::optional<Color>& fill, const std::vector<DrawOp>& ops,
                         const std::vector<DrawOp>& overlay, double contentTop) {
  // Neither changes while a frame is drawn: read once for all its texts. A frame without
  // text does not wait for fonts still being opened.
  float unused = 1;
  SDL_RenderGetScale(renderer_, &scale_, &unused);
  // The content scrolls by whole pixels of the output, as its tiles stand on them: what is
  // drawn alone then lands on the pixels it lands on in a tile.
  const double viewTop = onWholePixel(contentTop);
  if (hasText(ops) || hasText(overlay))
    for (int f = 0; f < kFontCount; ++f)
      fontHeights_[static_cast<size_t>(f)] = TTF_FontHeight(fonts_->face(static_cast<FontId>(f)));
  auto clear = [&] {
    if (!fill) return;
    SDL_SetRenderDrawColor(renderer_, fill->r, fill->g, fill->b, 255);
    SDL_RenderClear(renderer_);
  };
  clear();
  // Tiles are composed on the fill: without one, what lies under the content shows through.
  size_t first = fill ? std::min(scrolled_, ops.size()) : 0;
  if (first > 0 && !drawTiles(*fill, ops, first, viewTop)) {
    first = 0;  // drawn whole instead, over no tile
    clear();
  }
  for (size_t i = first; i < ops.size(); ++i)
    std::visit([&](const auto& o) { drawOp(o, viewTop); }, ops[i]);
  for (const DrawOp& op : overlay) std::visit([&](const auto& o) { drawOp(o, 0); }, op);
}

void SdlRenderer::followScroll(const FrameRecord& rec) {
  if (rec.viewTop != topBefore_) {
    scrolled_ = scrolledRun(rec.ops, frame_.ops);
    topBefore_ = rec.viewTop;
  }
}

bool SdlRenderer::drawTiles(Color fill, const std::vector<DrawOp>& ops, size_t count,
                            double viewTop) {
  std::vector<Span> spans;
  spans.reserve(count);
  for (size_t i = 0; i < count; ++i) spans.push_back(opSpan(ops[i], fontHeights_));
  // Rotated texts within a display's height of the display are turned ahead, as they are
  // when drawn alone, so that the tile they come into view in finds them turned.
  if (turnInBackground_)
    for (size_t i = 0; i < count; ++i)
      if (const auto* text = std::get_if<TextOp>(&ops[i]);
          text && text->angle != 0 &&
          spans[i].reaches(viewTop - kLogicalHeight, viewTop + 2 * kLogicalHeight))
        rotated_->get(*fonts_, *text);
  const auto firstTile = static_cast<long>(std::floor(viewTop / kTileHeight));
  const auto lastTile = static_cast<long>(std::ceil((viewTop + kLogicalHeight) / kTileHeight));
  const double reach = tileRows() / scale_;
  std::vector<size_t> in;
  for (long index = firstTile; index < lastTile; ++index) {
    const double top = static_cast<double>(index) * kTileHeight;
    in.clear();
    for (size_t i = 0; i < count; ++i)
      if (spans[i].reaches(top, top + reach)) in.push_back(i);
    Tile* tile = tiles_.find(index);
    if (!tile || !tileShows(*tile, fill, ops, in)) tile = composeTile(index, fill, ops, in);
    if (!tile) return false;
    // Every picture of a tile that shows is shown, whether the tile was composed now or before.
    for (size_t i : in)
      if (const auto* image = std::get_if<ImageOp>(&ops[i]))
        if (const auto* img = dynamic_cast<const TexturedImage*>(image->image.get()))
          img->markShown();
    int tw = 0, th = 0;
    SDL_QueryTexture(tile->texture, nullptr, nullptr, &tw, &th);
    // On a whole pixel of the output, as level text is, so that its pixels are copied as
    // they are, and down to the next tile's first pixel: where a tile is not a whole number
    // of pixels high, its rows on the output are one more or one fewer from tile to tile.
    const double y = onWholePixel(top - viewTop);
    const int rows = std::min(
        th, static_cast<int>(std::lround((onWholePixel(top + kTileHeight - viewTop) - y) * scale_)));
    const SDL_FRect dst{0, static_cast<float>(y), static_cast<float>(tw / scale_),
                        static_cast<float>(rows / scale_)};
    copy({tile->texture, SDL_Rect{0, 0, tw, rows}, dst, 0, {}, SDL_FLIP_NONE, false});
  }
  return true;
}

SDL_Texture* SdlRenderer::tileTexture(const ImageOp& op) const {
  const auto* img = dynamic_cast<const TexturedImage*>(op.image.get());
  if (!img) return nullptr;
  return img->pending() ? placeholder_ : img->texture();
}

bool SdlRenderer::tileShows(const Tile& tile, Color fill, const std::vector<DrawOp>& ops,
                            const std::vector<size_t>& in) const {
  if (!tile.whole || tile.fill != fill || tile.scale != scale_ || tile.ops.size() != in.size())
    return false;
  auto texture = tile.textures.begin();
  for (size_t k = 0; k < in.size(); ++k) {
    const DrawOp& a = tile.ops[k];
    const DrawOp& b = ops[in[k]];
    if (!sameOp(a, b)) return false;
    if (const auto* image = std::get_if<ImageOp>(&b))
      if (*texture++ != tileTexture(*image)) return false;
  }
  return true;
}

Tile* SdlRenderer::composeTile(long index, Color fill, const std::vector<DrawOp>& ops,
                               const std::vector<size_t>& in) {
  const int w = static_cast<int>(std::lround(kLogicalWidth * scale_));
  const int h = tileRows();
  Tile* tile = tiles_.find(index);
  if (!tile || tile->scale != scale_) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    Tile made;
    made.texture = t;
    made.scale = scale_;
    tile = &tiles_.add(index, std::move(made), static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  }
  tile->whole = false;  // until it is composed
  if (SDL_SetRenderTarget(renderer_, tile->texture) != 0) return nullptr;
  // A target is drawn at one pixel a pixel: the tile's units are set to the display's.
  SDL_RenderSetScale(renderer_, scale_, scale_);
  SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, 255);
  SDL_RenderClear(renderer_);
  const bool waiting = std::exchange(waiting_, false);
  composing_ = true;
  areaHeight_ = h / scale_;
  const double top = static_cast<double>(index) * kTileHeight;
  tile->ops.clear();
  tile->textures.clear();
  for (size_t i : in) {
    std::visit([&](const auto& o) { drawOp(o, top); }, ops[i]);
    tile->ops.push_back(ops[i]);
    if (const auto* image = std::get_if<ImageOp>(&ops[i]))
      tile->textures.push_back(tileTexture(*image));
  }
  areaHeight_ = kLogicalHeight;
  composing_ = false;
  SDL_SetRenderTarget(renderer_, nullptr);
  tile->fill = fill;
  tile->whole = !waiting_;
  waiting_ = waiting || waiting_;
  return tile;
}


bool SdlRenderer::showsAlready(int outputW, int outputH) const {
  if (!shown_ || shown_->outputW != outputW || shown_->outputH != outputH) return false;
  // A picture that arrived, or art rasterised again, changes what an op shows.
  auto texture = shown_->textures.begin();
  for (const auto& [ops, viewTop] : {std::pair(&frame_.ops, frame_.viewTop), std::pair(&frame_.overlay, 0.0)})
    for (const DrawOp& op : *ops)
      if (const auto* image = std::get_if<ImageOp>(&op))
        if (*texture++ != shownTexture(*image, viewTop)) return false;
  return true;
}

void SdlRenderer::copy(const Copy& c) {
  if (observer_) {
    Copy seen = c;
    seen.intoTile = composing_;
    observer_(seen);
  }
  const SDL_Rect* src = c.src ? &*c.src : nullptr;
  if (c.turned) {
    SDL_RenderCopyExF(renderer_, c.texture, src, &c.dst, c.angle, &c.pivot, c.flip);
    return;
  }
  if (!truncates_) {
    SDL_RenderCopyF(renderer_, c.texture, src, &c.dst);
    return;
  }
  const SDL_FRect dst{onPixel(c.dst.x), onPixel(c.dst.y), onPixel(c.dst.w), onPixel(c.dst.h)};
  SDL_RenderCopyF(renderer_, c.texture, src, &dst);
}

float SdlRenderer::onPixel(double units) const {
  // The software renderer truncates each of a copy's place and size, in pixels, towards
  // zero. At a fractional scale a place on a whole pixel comes out a hair below it or above
  // it in float arithmetic, and a place above a tile's top truncates the other way than the
  // same place below the display's: the pixel is found here, a hair's error allowed, and
  // given as a value that truncates to it.
  const double whole = std::floor(units * scale_ + 1e-3);
  return static_cast<float>((whole + (whole >= 0 ? 0.5 : -0.5)) / scale_);
}

namespace {

/// A picture still on its way shows a quiet box at its place, as large as a small icon: its
/// own size is not known until it arrives.
constexpr SDL_FRect kPlaceholder{0, 0, 40, 16};
constexpr Color kPlaceholderFill{0x24, 0x24, 0x24}, kPlaceholderEdge{0x48, 0x48, 0x48};

}  // namespace

SDL_Texture* SdlRenderer::shownTexture(const ImageOp& op, double viewTop) const {
  const auto* img = dynamic_cast<const TexturedImage*>(op.image.get());
  // A negative scale mirrors the image about its position, as the element's bounds do.
  const double x = std::min(op.x, op.x + op.w), y = std::min(op.y, op.y + op.h) - viewTop;
  const bool shown =
      op.w != 0 && op.h != 0 && onDisplay(x, y, std::fabs(op.w), std::fabs(op.h), areaHeight_);
  if (img && shown) img->markShown();
  if (img && img->pending())
    return onDisplay(op.x, op.y - viewTop, kPlaceholder.w, kPlaceholder.h, areaHeight_)
               ? placeholder_
               : nullptr;
  return shown && img ? img->texture() : nullptr;
}

void SdlRenderer::drawPlaceholder(const ImageOp& op, double viewTop) {
  const float x = static_cast<float>(op.x), y = static_cast<float>(op.y - viewTop);
  const float w = kPlaceholder.w, h = kPlaceholder.h;
  const SDL_FRect edges[] = {{x, y, w, 1}, {x, y + h - 1, w, 1}, {x, y, 1, h}, {x + w - 1, y, 1, h}};
  SDL_SetTextureColorMod(placeholder_, kPlaceholderFill.r, kPlaceholderFill.g, kPlaceholderFill.b);
  copy({placeholder_, std::nullopt, SDL_FRect{x, y, w, h}, 0, {}, SDL_FLIP_NONE, false});
  SDL_SetTextureColorMod(placeholder_, kPlaceholderEdge.r, kPlaceholderEdge.g, kPlaceholderEdge.b);
  for (const SDL_FRect& e : edges) copy({placeholder_, std::nullopt, e, 0, {}, SDL_FLIP_NONE, false});
}

void SdlRenderer::drawOp(const ImageOp& op, double viewTop) {
  SDL_Texture* tex = shownTexture(op, viewTop);
  if (!tex) return;
  if (tex == placeholder_) return drawPlaceholder(op, viewTop);
  const auto* img = static_cast<const TexturedImage*>(op.image.get());
  const double x = std::min(op.x, op.x + op.w), y = std::min(op.y, op.y + op.h) - viewTop;
  // Pictures may stand as textures smaller than their size: the frame is cut from the texture.
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  const int frames = std::max(1, img->frames());
  const int fw = tw / frames;
  const int k = ((op.frame % frames) + frames) % frames;
  const int flip = (op.w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (op.h < 0 ? SDL_FLIP_VERTICAL : 0);
  const auto alpha = static_cast<Uint8>(std::clamp(op.alpha, 0.0, 1.0) * 255 + 0.5);
  SDL_SetTextureColorMod(tex, op.tint.r, op.tint.g, op.tint.b);
  SDL_SetTextureAlphaMod(tex, alpha);
  // An opaque picture drawn whole is copied: blending it costs twice the copy.
  SDL_SetTextureBlendMode(tex, img->opaque() && alpha == 255 ? SDL_BLENDMODE_NONE
                                                             : SDL_BLENDMODE_BLEND);
  const CopyAxis across{k * fw, fw, x, std::fabs(op.w), op.w < 0};
  const CopyAxis down{0, th, y, std::fabs(op.h), op.h < 0};
  // Cut to the display, not to a tile: a picture cut at a tile's edge leaves the row of
  // pixels there to the rounding of each piece's size.
  for (const CopyAxis& h : axisPieces(across, kLogicalWidth))
    for (const CopyAxis& v : axisPieces(down, kLogicalHeight))
      copy({tex, SDL_Rect{h.first, v.first, h.count, v.count},
            SDL_FRect{static_cast<float>(h.pos), static_cast<float>(v.pos),
                      static_cast<float>(h.len), static_cast<float>(v.len)},
            0, {}, static_cast<SDL_RendererFlip>(flip), flip != 0});
}

size_t SdlRenderer::PartHash::operator()(const PartKey& k) const {
  size_t h = std::hash<const void*>()(k.lines.identity());
  for (double v : {static_cast<double>(k.line), static_cast<double>(k.font),
                   static_cast<double>(k.x), static_cast<double>(k.y), k.dx, k.dy})
    h = h * 31 + std::hash<double>()(v);
  return h;
}

const std::string& SdlRenderer::visiblePart(const TextLines& lines, size_t line, FontId font,
                                            double x, double y, double dx, double dy,
                                            double* offset) {
  // A level line's visible part depends on its x alone, so it is found once however the
  // screen scrolls; a turned line's depends on where it stands on the display.
  const bool level = dy == 0;
  PartKey key{lines, line, font, std::lround(x), level ? 0 : std::lround(y), dx, dy};
  const VisiblePart* part = visibleParts_.find(key);
  if (!part) {
    auto [text, skipped] = findVisiblePart(fonts_->face(font), lines[line].text, x, y, dx, dy);
    part = &visibleParts_.add(std::move(key), VisiblePart{std::move(text), skipped}, 1);
  }
  *offset = part->offset;
  return part->text;
}

void SdlRenderer::drawLines(const TextOp& op, double viewTop) {
  const bool level = op.angle == 0;
  const double rad = op.angle * std::numbers::pi / 180;
  const double sn = level ? 0 : std::sin(rad), cs = level ? 1 : std::cos(rad);
  const double lineHeight = fontHeights_[static_cast<size_t>(op.font)];
  const double top = op.y - viewTop;
  // Level lines run down the display in order: those above it are skipped at once and the
  // first below it ends the text, so a long wrapped text costs only what shows.
  auto line = op.lines.begin();
  if (level && op.lines.size() > 1 && op.lines[1].dy >= op.lines[0].dy)
    line = std::partition_point(op.lines.begin(), op.lines.end(), [&](const TextLine& l) {
      return top + l.dy + lineHeight <= 0;
    });
  const RotatedBounds bounds = rotatedBounds(op.w, lineHeight, op.angle);
  for (; line != op.lines.end(); ++line) {
    // The line's offset below the anchor turns with the text: counter-clockwise on screen.
    const double x = op.x + line->dy * sn, y = top + line->dy * cs;
    if (level && y >= areaHeight_) break;
    if (line->text.empty() || !onDisplay(x + bounds.dx, y + bounds.dy, bounds.w + lineHeight,
                                         bounds.h + lineHeight, areaHeight_))
      continue;
    const std::string* text = &line->text;
    double offset = 0;
    if (line->text.size() > kWholeLineBytes)
      text = &visiblePart(op.lines, static_cast<size_t>(line - op.lines.begin()), op.font, x, y,
                          cs, -sn, &offset);
    if (text->empty()) continue;
    const TextCache::Entry& t = texts_->get(fonts_->renderFace(op.font), op.font, op.color, *text);
    if (!t.texture) continue;
    // The texture holds density_ pixels a unit. Level text starts on a whole pixel of the
    // output, so that its glyphs land on the pixels they were rasterised for.
    double left = x + offset * cs, y0 = y - offset * sn;
    double width = t.w / density_;
    if (level) {
      left = onWholePixel(left);
      y0 = onWholePixel(y0);
      // The line was laid out with the widths of the unit-sized face; the denser face's
      // glyphs, each rounded to whole pixels, may come out wider. Drawn at the laid-out width,
      // a wrapped line stays within its wrap and a centred one in the middle.
      if (text == &line->text)
        if (const double laidOut = fonts_->width(op.font, *text); laidOut > 0)
          width = std::min(width, laidOut);
    }
    const SDL_FRect dst{static_cast<float>(left), static_cast<float>(y0),
                        static_cast<float>(width), static_cast<float>(t.h / density_)};
    copy({t.texture, std::nullopt, dst, -op.angle, {0, 0}, SDL_FLIP_NONE, !level, &op});
  }
}

void SdlRenderer::drawOp(const TextOp& op, double viewTop) {
  if (op.lines.empty()) return;
  if (op.angle == 0) {
    drawLines(op, viewTop);
    return;
  }
  // A rotated text is turned once into a texture of its bounds; only when its lines would
  // make too large a block are they turned one by one.
  const RotatedBounds b =
      displayedBounds(op, viewTop, fontHeights_[static_cast<size_t>(op.font)]);
  const bool shows = onDisplay(b.dx, b.dy, b.w, b.h, areaHeight_);
  // In the background, a text less than a display's height above or below the display is
  // turned ahead, so that scrolling finds it turned.
  const bool near = turnInBackground_ &&
                    onDisplay(b.dx, b.dy - kLogicalHeight, b.w, b.h + 2 * kLogicalHeight,
                              areaHeight_);
  if (!shows && !near) return;
  const RotatedTexts::Entry* e = rotated_->get(*fonts_, op);
  if (!shows) return;
  if (!e) {
    drawLines(op, viewTop);
    return;
  }
  if (!e->texture) {  // still being turned or uploaded
    waiting_ = true;
    return;
  }
  const SDL_FRect dst{static_cast<float>(op.x + e->dx), static_cast<float>(op.y - viewTop + e->dy),
                      e->w, e->h};
  copy({e->texture, std::nullopt, dst, 0, {}, SDL_FLIP_NONE, false, &op});
}

SDL_Texture* SdlRenderer::gradient(Color from, Color to, int width) {
  const auto key = std::make_tuple(packedRgb(from), packedRgb(to), width);
  if (auto it = gradients_.find(key); it != gradients_.end()) return it->second;
  // Worked out here and uploaded once, then copied in every frame: drawn through a render
  // target instead, each new line made the page wait for the graphics card's check of it.
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, 1);
  if (t) {
    std::vector<Uint32> pixels(static_cast<size_t>(width));
    auto channel = [width](int i, std::uint8_t a, std::uint8_t b) {
      // Each pixel takes the colour at its centre, as the renderer's own interpolation does.
      const double f = (i + 0.5) / width;
      return static_cast<Uint32>(std::lround(a + (b - a) * f));
    };
    for (int i = 0; i < width; ++i)
      pixels[static_cast<size_t>(i)] = 0xFF000000u | channel(i, from.r, to.r) << 16 |
                                       channel(i, from.g, to.g) << 8 | channel(i, from.b, to.b);
    SDL_UpdateTexture(t, nullptr, pixels.data(), width * static_cast<int>(sizeof(Uint32)));
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  }
  return gradients_[key] = t;
}

void SdlRenderer::drawOp(const LineOp& op, double viewTop) {
  const double y = op.y - viewTop;
  const bool reversed = op.x1 < op.x0;
  const double x0 = reversed ? op.x1 : op.x0;
  const int width = static_cast<int>(std::lround(std::fabs(op.x1 - op.x0)));
  if (width == 0 || !onDisplay(x0, y, width, 1, areaHeight_)) return;
  SDL_Texture* t = reversed ? gradient(op.to, op.from, width) : gradient(op.from, op.to, width);
  if (!t) return;
  const SDL_FRect dst{static_cast<float>(x0), static_cast<float>(y), static_cast<float>(width),
                      1};
  copy({t, std::nullopt, dst, 0, {}, SDL_FLIP_NONE, false});
}

void SdlRenderer::setIcon(const std::vector<ArtEntry>& art, const SdlFonts& fonts) {
  if (!window_) return;
  for (const ArtEntry& entry : art)
    if (entry.name == "icono") {
      std::string error;
      if (SDL_Surface* icon = rasteriseArt(entry, fonts, &error)) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
      }
    }
}

bool SdlRenderer::updateDensity() {
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  // In quarter steps, rounded up: a window being resized does not rasterise everything again
  // at every pixel, and text is never rasterised coarser than it is shown.
  const double density = std::clamp(std::ceil(std::min(sx, sy) * 4 - 1e-3) / 4, 0.25, 4.0);
  if (density == density_) return false;
  density_ = density;
  shown_.reset();
  tiles_.clear();
  texts_ = std::make_unique<TextCache>(renderer_, kTextCacheBytes);
  rotated_ = std::make_unique<RotatedTexts>(renderer_, kRotatedTextBytes, density_,
                                            turnInBackground_);
  return true;
}

void SdlRenderer::setTurnInBackground(bool background) {
  turnInBackground_ = background;
  rotated_ = std::make_unique<RotatedTexts>(renderer_, kRotatedTextBytes, density_, background);
}

void SdlRenderer::present() {
  if (window_ && drawnSincePresent_) SDL_RenderPresent(renderer_);
  drawnSincePresent_ = false;
}

bool SdlRenderer::savePng(const std::string& file, std::string* error) {
  SDL_Surface* picture = surface_;
  if (!picture) {
    // After a present the window's drawing buffer holds nothing certain: the frame shown is
    // drawn into it again.
    if (!drawnSincePresent_ && shown_) {
      replay(frame_.fill, frame_.ops, frame_.overlay, frame_.viewTop);
      drawnSincePresent_ = true;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (picture)
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, picture->pixels,
                           picture->pitch);
  }
  const Status written =
      picture ? writePng(*picture, file)
              : Status(Failure{"cannot write " + file + ": " + SDL_GetError()});
  if (picture != surface_ && picture) SDL_FreeSurface(picture);
  if (!written) *error = written.error();
  return written.ok();
}

}  // namespace tc
