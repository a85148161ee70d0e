#pragma once
#include <SDL.h>

#include "platform/image.h"

namespace tc {

/// An image the SDL renderer can draw: app art and remote pictures both derive from it.
/// texture() is null while nothing can be drawn (a pending or failed remote picture).
class TexturedImage : public Image {
 public:
  virtual SDL_Texture* texture() const = 0;
};

}  // namespace tc
