/*
 * Finds each rotated text by layout, font, colour and angle, and on a miss sizes a picture for it
 * and has it turned, at once or by the background turner. A slot then goes from job to picture to
 * texture: nextFrame() collects finished jobs, and get() uploads the picture and returns the
 * entry. An upload thus advances only in frames that ask for the text, and nextFrame() has to run
 * once a frame to renew the shared upload allowance.
 */
#include "platform/sdl/rotated_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/budgets.h"

namespace tc {

namespace {

/// The largest turned texture made for one text, in pixels and per side: a text turned by 45
/// degrees takes a square of its length.
constexpr double kMaxTurnedPixels = 1 << 22;
// Both limits apply: a picture 4096 pixels wide may be at most 1024 high.
constexpr double kMaxTurnedSide = 4096;

/// Free pixels around a turned text's bounds, for the rounding of the turn.
constexpr int kMargin = 2;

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
  // For w = 100, h = 20 and 30 degrees, x runs from 0 to 96.6 and y from -50 to 17.3, so the
  // result is {0, -50, 97, 68}.
  const double x0 = std::floor(*std::min_element(xs, xs + 4));
  const double y0 = std::floor(*std::min_element(ys, ys + 4));
  const double x1 = std::ceil(*std::max_element(xs, xs + 4));
  const double y1 = std::ceil(*std::max_element(ys, ys + 4));
  return {x0, y0, x1 - x0, y1 - y0};
}

RotatedBounds displayedBounds(const TextOp& op, double viewTop, double lineHeight) {
  // Needs at least one line: the height is the last line's offset plus one line height.
  RotatedBounds b = rotatedBounds(op.w, op.lines[op.lines.size() - 1].dy + lineHeight, op.angle);
  b.dx += op.x;
  b.dy += op.y - viewTop;
  return b;
}

RotatedTexts::RotatedTexts(SDL_Renderer* renderer, size_t budgetBytes, double density,
                           bool background)
    : renderer_(renderer), density_(density), background_(background),
      entries_(budgetBytes, 2, [this](Slot& slot) { destroy(slot); }) {}

RotatedTexts::~RotatedTexts() {
  // Joins the thread first; destroy() then finds no turner and has no job to cancel.
  turner_.reset();
  entries_.clear();
}

size_t RotatedTexts::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>()(k.lines.identity());
  for (double v : {static_cast<double>(k.font), static_cast<double>(k.color), k.angle})
    h = h * 31 + std::hash<double>()(v);
  return h;
}

void RotatedTexts::destroy(Slot& slot) {
  if (slot.job && turner_) turner_->cancel(slot.job);  // no use turning it further
  if (slot.picture) SDL_FreeSurface(slot.picture);
  slot.filling.reset();
  if (slot.entry.texture) SDL_DestroyTexture(slot.entry.texture);
}

const RotatedTexts::Entry* RotatedTexts::get(const SdlFonts& fonts, const TextOp& op) {
  const Key key{op.lines, op.font, packedRgb(op.color), op.angle};
  Slot* found = entries_.find(key);
  if (!found) {
    const double w = std::ceil(op.w);
    const double h = std::ceil(op.lines.empty() ? 0 : op.lines[op.lines.size() - 1].dy) +
                     TTF_FontHeight(fonts.face(op.font));
    // The texture has the display's pixels: at a scale of 2 a unit is two pixels.
    float scale = 1;
    SDL_RenderGetScale(renderer_, &scale, nullptr);
    const RotatedBounds b = rotatedBounds(w, h, op.angle);
    const double pw = (b.w + 2 * kMargin) * scale, ph = (b.h + 2 * kMargin) * scale;
    // Refused before anything is turned or cached, so the renderer's fallback is chosen anew on
    // each call.
    if (op.lines.empty() || w < 1 || pw > kMaxTurnedSide || ph > kMaxTurnedSide ||
        pw * ph > kMaxTurnedPixels)
      return nullptr;
    // The anchor lies inside the picture: with b.dy = -50 it is 52 units down, and the entry's dy
    // becomes -52.
    TurnJob job{op.lines, op.font, op.color, op.angle, scale, density_, kMargin - b.dx,
                kMargin - b.dy, static_cast<int>(std::ceil(pw)), static_cast<int>(std::ceil(ph))};
    Slot slot;
    // Dividing the rounded-up pixels by the scale keeps the later copy at one texture pixel per
    // display pixel. This and the byte count read the job before it is moved away.
    slot.entry = {nullptr, static_cast<float>(-job.ox), static_cast<float>(-job.oy),
                  job.w / scale, job.h / scale};
    const size_t bytes = static_cast<size_t>(job.w) * job.h * 4;
    if (background_) {
      if (!turner_) turner_ = std::make_unique<TextTurner>(density_);
      slot.job = turner_->turn(std::move(job), fonts);
    } else {
      slot.picture = turnText(job, fonts.renderFace(op.font), nullptr);
    }
    // A text that could not be turned is kept too, with no job or picture, so it is not tried
    // again while cached.
    found = &entries_.add(key, std::move(slot), bytes);
  }
  Slot& slot = *found;
  if (slot.picture) upload(slot, !background_);
  return slot.entry.texture || slot.job || slot.picture ? &slot.entry : nullptr;
}

void RotatedTexts::nextFrame() {
  entries_.nextFrame();
  uploaded_ = 0;
  if (!turner_) return;
  for (const TextTurner::Turned& t : turner_->take()) {
    // Job numbers start at 1, so a slot with job 0 never matches.
    Slot* slot = entries_.findIf([&](const Slot& s) { return s.job == t.id; });
    if (!slot) {  // dropped while it was turned
      if (t.picture) SDL_FreeSurface(t.picture);
      continue;
    }
    slot->job = 0;
    slot->picture = t.picture;
  }
}

void RotatedTexts::upload(Slot& slot, bool whole) {
  SDL_Surface* p = slot.picture;
  if (!slot.filling) slot.filling.emplace(renderer_, p->w, p->h);
  if (slot.filling->failed()) {
    slot.filling.reset();
    SDL_FreeSurface(p);
    slot.picture = nullptr;
    return;
  }
  // Texts uploading in the same frame draw on one allowance; the min keeps the unsigned
  // subtraction from wrapping.
  const size_t share =
      whole ? SIZE_MAX : kTurnedUploadBytesPerFrame - std::min(uploaded_, kTurnedUploadBytesPerFrame);
  size_t left = share;
  const bool done = slot.filling->upload(p->pixels, p->pitch, &left);
  uploaded_ += share - left;
  if (!done) return;
  // Taken before the reset, which would otherwise destroy the texture.
  slot.entry.texture = slot.filling->take();
  SDL_SetTextureBlendMode(slot.entry.texture, SDL_BLENDMODE_BLEND);
  slot.filling.reset();
  SDL_FreeSurface(p);
  slot.picture = nullptr;
}

}  // namespace tc
