#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/services.h"

namespace tc {

/// Downloads remote pictures in the background, checks and decodes them off the frame loop's
/// thread, and uploads them as textures in pump(), on the frame loop's thread.
class RemoteImageLoader : public ImageLoader {
 public:
  explicit RemoteImageLoader(SDL_Renderer* renderer);
  ~RemoteImageLoader() override;
  ImagePtr load(const std::string& url, const std::string& name,
                const ImageLoadSettings& settings) override;
  /// Hands the pictures that arrived since the last call to their handles. Once a frame.
  void pump();
  /// Blocks until every load has arrived or failed, then pumps.
  void finishAll();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tc
