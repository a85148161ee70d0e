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
/// budget. With a share, a frame turns lines until their turned bounds hold that many
/// pixels, and a text shows once all its lines are turned.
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
  /// the same face at `inkDensity` pixels a unit, its texture null while its lines are still
  /// being turned; null when its lines, laid out unturned, would make a block too large for
  /// one texture (the renderer then draws them line by line).
  const Entry* get(TTF_Font* face, TTF_Font* ink, double inkDensity, const TextOp& op);
  /// Pixels of turned lines a frame; 0, the default, turns a text whole in the frame it
  /// first shows in.
  void setShare(size_t pixelsPerFrame) { share_ = pixelsPerFrame; }
  void nextFrame() {
    ++frame_;
    turned_ = 0;
  }
  size_t size() const { return entries_.size(); }

 private:
  /// A text whose lines are being turned into a clear target texture.
  struct Turning {
    SDL_Texture* target = nullptr;
    size_t next = 0;        ///< the first line not yet turned
    double ox = 0, oy = 0;  ///< the text's anchor in the target, in units
    float scale = 1;
  };
  struct Slot {
    Entry entry;
    Turning turning;
    TextLines lines;  ///< holds the layout, so that its identity is not reused
    size_t bytes = 0;
    long long lastFrame = 0;
  };
  using Key = std::tuple<const void*, FontId, Uint32, double>;
  /// A clear target for `op`, whose turned block has bounds `b`, at `scale` pixels a unit.
  Turning start(const RotatedBounds& b, float scale) const;
  /// Turns the next lines of `slot` into its target, as many as the frame's share leaves;
  /// after the last, in a frame that has turned nothing else, keeps the picture as the
  /// slot's texture.
  void turn(TTF_Font* ink, double inkDensity, const TextOp& op, Slot& slot);
  void finish(const TextOp& op, Slot& slot) const;
  void evict();
  static void destroy(Slot& slot);

  SDL_Renderer* renderer_;
  size_t budget_;
  size_t bytes_ = 0;
  long long frame_ = 0;
  size_t share_ = 0;
  size_t turned_ = 0;  ///< pixels turned in this frame
  std::map<Key, Slot> entries_;
};

}  // namespace tc
