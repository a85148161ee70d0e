#pragma once
#include <SDL.h>

#include <memory>

#include "platform/net/remote_pictures.h"
#include "platform/sdl/remote_images.h"

namespace tc {

/// The app's remote pictures: fetched by `fetch` (libcurl's on the desktop, the browser's in
/// the page), decoded off the frame loop's thread as sharp as the output's `density` and no
/// larger than the renderer's textures, and shown as textures of `renderer`, at most
/// `uploadBytesPerFrame` of their pixels a frame. The loads start as `start` says.
class PictureLoader : public ImageLoader {
 public:
  PictureLoader(SDL_Renderer* renderer, double density, std::unique_ptr<PictureFetch> fetch,
                std::size_t uploadBytesPerFrame = kUploadBytesPerFrame,
                LoadStart start = LoadStart::atOnce);
  ImagePtr load(const std::string& url, const std::string& name,
                const ImageLoadSettings& settings) override {
    return textures_.load(url, name, settings);
  }
  void pump() override { textures_.pump(); }
  void finishAll() override { textures_.finishAll(); }
  /// Starts the load that has waited longest; true while others wait.
  bool startNext() { return textures_.startNext(); }

 private:
  PictureBudget budget_;
  RemotePictures fetched_;
  RemoteImageLoader textures_;  ///< declared after `fetched_`, so that it goes first
};

}  // namespace tc
