#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <tuple>

#include "platform/draw.h"

namespace tc {

/// The bounds, in whole pixels, of a w x h block turned counter-clockwise by `angle` degrees
/// about its top-left corner: their top-left corner relative to that corner, and their size.
struct RotatedBounds {
  double dx = 0, dy = 0, w = 0, h = 0;
};
RotatedBounds rotatedBounds(double w, double h, double angle);

/// Rotated texts, each turned once into a texture of its rotated bounds and kept while its
/// layout, colour and angle stay the same, so that a frame draws a rotated text with one
/// plain copy. Like the line cache, it keeps what the last two frames drew whatever the
/// budget.
class RotatedTexts {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    /// The texture's top-left corner relative to the text's anchor, and its size.
    float dx = 0, dy = 0, w = 0, h = 0;
  };

  RotatedTexts(SDL_Renderer* renderer, size_t budgetBytes)
      : renderer_(renderer), budget_(budgetBytes) {}
  ~RotatedTexts();
  RotatedTexts(const RotatedTexts&) = delete;
  RotatedTexts& operator=(const RotatedTexts&) = delete;

  /// The texture of a rotated text op, measured with `face` and its glyphs drawn with `ink`,
  /// the same face at `inkDensity` pixels a unit; null when its lines, laid out unturned,
  /// would make a block too large for one texture (the renderer then draws them line by line).
  const Entry* get(TTF_Font* face, TTF_Font* ink, double inkDensity, const TextOp& op);
  void nextFrame() { ++frame_; }
  size_t size() const { return entries_.size(); }

 private:
  struct Slot {
    Entry entry;
    TextLines lines;  ///< holds the layout, so that its identity is not reused
    size_t bytes = 0;
    long long lastFrame = 0;
  };
  using Key = std::tuple<const void*, FontId, Uint32, double>;
  /// The texture of `op`, whose turned block has bounds `b`, at `scale` pixels a unit.
  Entry make(TTF_Font* ink, double inkDensity, const TextOp& op, const RotatedBounds& b,
             float scale) const;
  void evict();

  SDL_Renderer* renderer_;
  size_t budget_;
  size_t bytes_ = 0;
  long long frame_ = 0;
  std::map<Key, Slot> entries_;
};

}  // namespace tc
