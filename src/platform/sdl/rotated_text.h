#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <optional>

#include "platform/draw.h"
#include "platform/frame_aged.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/text_turner.h"
#include "platform/sdl/texture_upload.h"

namespace tc {

/// The bounds, in whole pixels, of a w x h block turned counter-clockwise by `angle` degrees
/// about its top-left corner: their top-left corner relative to that corner, and their size.
struct RotatedBounds {
  double dx = 0, dy = 0, w = 0, h = 0;
};
RotatedBounds rotatedBounds(double w, double h, double angle);
/// The turned bounds of rotated text `op` on the display, `viewTop` taken off, its lines
/// `lineHeight` units high: where the renderer culls it.
RotatedBounds displayedBounds(const TextOp& op, double viewTop, double lineHeight);

/// Rotated texts, each turned once into a texture of its rotated bounds and kept while its
/// layout, colour and angle stay the same, so that a frame draws a rotated text with one
/// plain copy. Like the line cache, it keeps what the last two frames drew whatever the
/// budget. Turned in the background, a text is turned on a thread of its own and its
/// picture uploaded a frame's share at a time, showing once whole; otherwise it is turned
/// whole in the frame it first shows in.
class RotatedTexts {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    /// The texture's top-left corner relative to the text's anchor, and its size.
    float dx = 0, dy = 0, w = 0, h = 0;
  };

  /// Texts whose glyphs are rasterised at `density` pixels a unit, kept within
  /// `budgetBytes`; turned on a thread of their own when `background` is set.
  RotatedTexts(SDL_Renderer* renderer, size_t budgetBytes, double density, bool background);
  /// Drops the texts being turned and waits for the thread.
  ~RotatedTexts();
  RotatedTexts(const RotatedTexts&) = delete;
  RotatedTexts& operator=(const RotatedTexts&) = delete;

  /// The texture of a rotated text op, measured with fonts.face() and its glyphs drawn as
  /// with fonts.renderFace(), its texture null while it is being turned or uploaded; null
  /// when its lines, laid out unturned, would make a block too large for one texture, or the
  /// texture could not be made (the renderer then draws them line by line).
  const Entry* get(const SdlFonts& fonts, const TextOp& op);
  /// Takes the pictures turned since the last frame.
  void nextFrame();
  size_t size() const { return entries_.size(); }

 private:
  struct Slot {
    Entry entry;
    long long job = 0;                ///< the turner's job while it is turned
    SDL_Surface* picture = nullptr;   ///< turned, while it is uploaded into `filling`
    std::optional<TextureUpload> filling;
  };
  /// A text by its layout, which the key holds so that the layout's identity is not reused
  /// while the text is kept.
  struct Key {
    TextLines lines;
    FontId font;
    Uint32 color;
    double angle;
    bool operator==(const Key& o) const {
      return lines.identity() == o.lines.identity() && font == o.font && color == o.color &&
             angle == o.angle;
    }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  /// Uploads the next rows of the slot's picture, as many as the frame's share leaves, or
  /// all of them; after the last, the texture is the slot's.
  void upload(Slot& slot, bool whole);
  void destroy(Slot& slot);

  SDL_Renderer* renderer_;
  double density_;
  bool background_;
  size_t uploaded_ = 0;  ///< bytes of pictures uploaded in this frame
  FrameAgedCache<Key, Slot, KeyHash> entries_;
  std::unique_ptr<TextTurner> turner_;  ///< made when the first text is turned in the background
};

}  // namespace tc
