#include "platform/sdl/rotated_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace tc {

namespace {

/// The largest turned texture made for one text, in pixels and per side: a text turned by 45
/// degrees takes a square of its length.
constexpr double kMaxTurnedPixels = 1 << 22;
constexpr double kMaxTurnedSide = 4096;

/// Free pixels around a turned text's bounds, for the rounding of the turn.
constexpr int kMargin = 2;

/// Turns one line about (0, 0) of its own and draws it, `scale` target pixels a pixel of
/// `face`, with its
/// top-left corner at pixel `at` of the current target, as the renderer draws a rotated line
/// on the display.
void drawTurnedLine(SDL_Renderer* r, TTF_Font* face, const std::string& text, Color color,
                    double angle, float scale, SDL_FPoint at) {
  SDL_Surface* s = TTF_RenderUTF8_Blended(face, text.c_str(), {color.r, color.g, color.b, 255});
  SDL_Texture* t = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
  if (t) {
    const SDL_FRect dst{at.x, at.y, s->w * scale, s->h * scale};
    const SDL_FPoint pivot{0, 0};
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_RenderCopyExF(r, t, nullptr, &dst, -angle, &pivot, SDL_FLIP_NONE);
    SDL_DestroyTexture(t);
  }
  if (s) SDL_FreeSurface(s);
}

/// Blended onto a clear target, the lines of one colour leave that colour times their
/// coverage; the picture keeps the coverage as alpha and the colour as it is.
void keepColour(void* pixels, int pitch, int w, int h, Color color) {
  const Uint32 rgb = (Uint32{color.r} << 16) | (Uint32{color.g} << 8) | color.b;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
    for (int x = 0; x < w; ++x) row[x] = row[x] >> 24 ? (row[x] & 0xFF000000u) | rgb : 0;
  }
}

}  // namespace

RotatedBounds rotatedBounds(double w, double h, double angle) {
  if (angle == 0) {  // level text, in every frame: the same bounds without sine and cosine
    const double x0 = std::floor(std::min(0.0, w)), y0 = std::floor(std::min(0.0, h));
    return {x0, y0, std::ceil(std::max(0.0, w)) - x0, std::ceil(std::max(0.0, h)) - y0};
  }
  const double rad = angle * std::numbers::pi / 180, sn = std::sin(rad), cs = std::cos(rad);
  // A point (x, y) of the unturned block lands at (x cos + y sin, y cos - x sin).
  const double xs[4] = {0, w * cs, h * sn, w * cs + h * sn};
  const double ys[4] = {0, -w * sn, h * cs, h * cs - w * sn};
  const double x0 = std::floor(*std::min_element(xs, xs + 4));
  const double y0 = std::floor(*std::min_element(ys, ys + 4));
  const double x1 = std::ceil(*std::max_element(xs, xs + 4));
  const double y1 = std::ceil(*std::max_element(ys, ys + 4));
  return {x0, y0, x1 - x0, y1 - y0};
}

RotatedTexts::~RotatedTexts() {
  for (auto& [key, slot] : entries_) destroy(slot);
}

void RotatedTexts::destroy(Slot& slot) {
  if (slot.entry.texture) SDL_DestroyTexture(slot.entry.texture);
  if (slot.turning.target) SDL_DestroyTexture(slot.turning.target);
}

const RotatedTexts::Entry* RotatedTexts::get(TTF_Font* face, TTF_Font* ink, double inkDensity,
                                             const TextOp& op) {
  const Uint32 rgb = (Uint32{op.color.r} << 16) | (Uint32{op.color.g} << 8) | op.color.b;
  const Key key{op.lines.identity(), op.font, rgb, op.angle};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    const double w = std::ceil(op.w);
    const double h = std::ceil(op.lines.empty() ? 0 : op.lines[op.lines.size() - 1].dy) +
                     TTF_FontHeight(face);
    // The texture has the display's pixels: at a scale of 2 a unit is two pixels.
    float scale = 1;
    SDL_RenderGetScale(renderer_, &scale, nullptr);
    const RotatedBounds b = rotatedBounds(w, h, op.angle);
    const double pw = (b.w + 2 * kMargin) * scale, ph = (b.h + 2 * kMargin) * scale;
    if (op.lines.empty() || w < 1 || pw > kMaxTurnedSide || ph > kMaxTurnedSide ||
        pw * ph > kMaxTurnedPixels)
      return nullptr;
    Slot slot{{}, start(b, scale), op.lines, static_cast<size_t>(pw * ph * 4), frame_};
    bytes_ += slot.bytes;
    it = entries_.emplace(key, std::move(slot)).first;
    evict();
  }
  Slot& slot = it->second;
  slot.lastFrame = frame_;
  if (slot.turning.target) turn(ink, inkDensity, op, slot);
  return slot.entry.texture || slot.turning.target ? &slot.entry : nullptr;
}

RotatedTexts::Turning RotatedTexts::start(const RotatedBounds& b, float scale) const {
  const int tw = static_cast<int>(std::ceil((b.w + 2 * kMargin) * scale));
  const int th = static_cast<int>(std::ceil((b.h + 2 * kMargin) * scale));
  Turning t{
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th), 0,
      kMargin - b.dx, kMargin - b.dy, scale};
  if (t.target) {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, t.target);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, previous);
  }
  return t;
}

void RotatedTexts::turn(TTF_Font* ink, double inkDensity, const TextOp& op, Slot& slot) {
  // The lines are turned one by one into the clear target, at the fractions of a pixel where
  // the display would have them, so that the copy of the texture shows what they would. A
  // line costs about the pixels of its turned bounds; keeping the picture, a frame of its own.
  Turning& t = slot.turning;
  const bool bounded = share_ > 0;
  if (bounded && turned_ >= share_) return;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, t.target);
  const double rad = op.angle * std::numbers::pi / 180, sn = std::sin(rad), cs = std::cos(rad);
  const RotatedBounds lb =
      rotatedBounds(op.w * t.scale, TTF_FontHeight(ink) * t.scale / inkDensity, op.angle);
  const size_t linePixels = static_cast<size_t>(lb.w * lb.h) + 1;
  for (; t.next < op.lines.size() && !(bounded && turned_ >= share_); ++t.next) {
    const TextLine& line = op.lines[t.next];
    if (line.text.empty()) continue;
    drawTurnedLine(renderer_, ink, line.text, op.color, op.angle, t.scale / inkDensity,
                   {static_cast<float>((t.ox + line.dy * sn) * t.scale),
                    static_cast<float>((t.oy + line.dy * cs) * t.scale)});
    turned_ += linePixels;
  }
  if (t.next == op.lines.size() && (!bounded || turned_ == 0)) {
    finish(op, slot);
    turned_ = share_;
  }
  SDL_SetRenderTarget(renderer_, previous);
}

void RotatedTexts::finish(const TextOp& op, Slot& slot) const {
  // Read straight into the kept texture's pixels: no picture in between.
  Turning& t = slot.turning;
  int tw = 0, th = 0;
  SDL_QueryTexture(t.target, nullptr, nullptr, &tw, &th);
  SDL_Texture* kept =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, tw, th);
  void* pixels = nullptr;
  int pitch = 0;
  if (kept && SDL_LockTexture(kept, nullptr, &pixels, &pitch) == 0) {
    const bool read =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
    if (read) keepColour(pixels, pitch, tw, th, op.color);
    SDL_UnlockTexture(kept);
    if (read) {
      SDL_SetTextureBlendMode(kept, SDL_BLENDMODE_BLEND);
      slot.entry = {kept, static_cast<float>(-t.ox), static_cast<float>(-t.oy), tw / t.scale,
                    th / t.scale};
      kept = nullptr;
    }
  }
  if (kept) SDL_DestroyTexture(kept);
  SDL_DestroyTexture(t.target);
  t.target = nullptr;
}

void RotatedTexts::evict() {
  // Whatever the last two frames drew stays; of the rest, the least recently drawn go first.
  while (bytes_ > budget_) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->second.lastFrame + 1 < frame_ &&
          (oldest == entries_.end() || it->second.lastFrame < oldest->second.lastFrame))
        oldest = it;
    if (oldest == entries_.end()) return;
    bytes_ -= oldest->second.bytes;
    destroy(oldest->second);
    entries_.erase(oldest);
  }
}

}  // namespace tc
