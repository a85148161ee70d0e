#pragma once
#include <SDL.h>

#include "platform/image.h"

namespace tc {

/// An image the SDL renderer can draw: app art and remote pictures both derive from it.
/// texture() is null while nothing can be drawn (a pending or failed remote picture).
class TexturedImage : public Image {
 public:
  virtual SDL_Texture* texture() const = 0;
  /// Whether every pixel of the texture is opaque, so that it may be copied without blending.
  virtual bool opaque() const = 0;
  /// Whether a remote picture's texture is still to come: on its way, or to be made again.
  virtual bool pending() const { return false; }
  /// Told by the renderer in each frame whose display shows the image, drawn anew or not: a
  /// remote picture keeps its texture while it is shown and is made again when shown again.
  virtual void markShown() const {}
};

/// Whether every pixel of `s` is opaque: no colour key, and no alpha below 255.
bool surfaceOpaque(SDL_Surface* s);

}  // namespace tc
