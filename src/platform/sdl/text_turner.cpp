#include "platform/sdl/text_turner.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace tc {

namespace {

/// Turns one line about (0, 0) of its own and draws it, `scale` target pixels a pixel of
/// `face`, with its top-left corner at pixel `at` of the target, as the renderer draws a
/// rotated line on the display.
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

/// Blended onto a clear picture, the lines of one colour leave that colour times their
/// coverage; the picture keeps the coverage as alpha and the colour as it is.
void keepColour(SDL_Surface* picture, Color color) {
  const Uint32 rgb = packedRgb(color);
  for (int y = 0; y < picture->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < picture->w; ++x) row[x] = row[x] >> 24 ? (row[x] & 0xFF000000u) | rgb : 0;
  }
}

}  // namespace

SDL_Surface* turnText(const TurnJob& job, TTF_Font* ink, const std::atomic<bool>* cancelled) {
  SDL_Surface* picture =
      SDL_CreateRGBSurfaceWithFormat(0, job.w, job.h, 32, SDL_PIXELFORMAT_ARGB8888);  // clear
  SDL_Renderer* r = picture ? SDL_CreateSoftwareRenderer(picture) : nullptr;
  if (!r) {
    if (picture) SDL_FreeSurface(picture);
    return nullptr;
  }
  // The lines are turned one by one, at the fractions of a pixel where the display would
  // have them, so that the copy of the picture shows what they would.
  const double rad = job.angle * std::numbers::pi / 180, sn = std::sin(rad), cs = std::cos(rad);
  for (const TextLine& line : job.lines) {
    if (cancelled && *cancelled) break;
    if (line.text.empty()) continue;
    drawTurnedLine(r, ink, line.text, job.color, job.angle,
                   static_cast<float>(job.scale / job.inkDensity),
                   {static_cast<float>((job.ox + line.dy * sn) * job.scale),
                    static_cast<float>((job.oy + line.dy * cs) * job.scale)});
  }
  SDL_RenderFlush(r);
  SDL_DestroyRenderer(r);
  if (cancelled && *cancelled) {
    SDL_FreeSurface(picture);
    return nullptr;
  }
  keepColour(picture, job.color);
  return picture;
}

TextTurner::TextTurner(double density) : density_(density) {
  thread_ = std::thread([this] { run(); });
}

TextTurner::~TextTurner() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    cancelRunning_ = true;
  }
  queued_.notify_all();
  thread_.join();
  for (const Turned& t : done_)
    if (t.picture) SDL_FreeSurface(t.picture);
  for (TTF_Font* face : faces_)
    if (face) TTF_CloseFont(face);
}

long long TextTurner::turn(TurnJob job, const SdlFonts& fonts) {
  TTF_Font*& face = faces_[static_cast<int>(job.font)];
  if (!face) face = fonts.openRenderFace(job.font, density_);
  if (!face) return 0;
  std::lock_guard lock(mutex_);
  queue_.push_back({++lastId_, std::move(job), face});
  queued_.notify_one();
  return lastId_;
}

void TextTurner::cancel(long long id) {
  std::lock_guard lock(mutex_);
  std::erase_if(queue_, [&](const Queued& q) { return q.id == id; });
  if (running_ == id) cancelRunning_ = true;
  std::erase_if(done_, [&](const Turned& t) {
    if (t.id != id) return false;
    if (t.picture) SDL_FreeSurface(t.picture);
    return true;
  });
}

std::vector<TextTurner::Turned> TextTurner::take() {
  std::lock_guard lock(mutex_);
  return std::exchange(done_, {});
}

void TextTurner::run() {
  for (;;) {
    Queued q;
    {
      std::unique_lock lock(mutex_);
      queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      q = std::move(queue_.front());
      queue_.pop_front();
      running_ = q.id;
      cancelRunning_ = false;
    }
    SDL_Surface* picture = turnText(q.job, q.ink, &cancelRunning_);
    std::lock_guard lock(mutex_);
    running_ = 0;
    if (!cancelRunning_)
      done_.push_back({q.id, picture});
    else if (picture)
      SDL_FreeSurface(picture);
  }
}

}  // namespace tc
