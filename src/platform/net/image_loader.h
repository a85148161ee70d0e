#pragma once
#include <SDL.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/budgets.h"
#include "platform/services.h"

namespace tc {

struct RemoteImageOptions {
  /// Output pixels per unit: pictures are decoded up to 480 units times this wide.
  int pixelDensity = 1;
  /// The longest a picture's transfer may take, however steadily it trickles in.
  std::chrono::seconds transferLimit{20};
  /// Bytes of pixels that pump() uploads as textures in one frame.
  std::size_t uploadBytesPerFrame = kUploadBytesPerFrame;
  /// Gets every picture that is not shown: its link and the reason. Unset: refusalLine()
  /// goes to standard error.
  std::function<void(const std::string& link, const std::string& reason)> refused;
};

/// "tarvik-clima: picture LINK not shown: REASON", the link cut at 200 characters and its
/// control characters shown as "?".
std::string refusalLine(const std::string& link, const std::string& reason);

/// Downloads remote pictures in the background, all at once, decodes them on a small pool of
/// threads straight to the size at which the display can show them, and uploads them as
/// textures in pump(), on the frame loop's thread, a frame's share at a time.
class RemoteImageLoader : public ImageLoader {
 public:
  explicit RemoteImageLoader(SDL_Renderer* renderer, RemoteImageOptions options = {});
  /// Cancels the transfers and decodes still under way, at once.
  ~RemoteImageLoader() override;
  ImagePtr load(const std::string& url, const std::string& name,
                const ImageLoadSettings& settings) override;
  /// Uploads at most a frame's share of pixels; a larger picture shows once the last of its
  /// rows is up.
  void pump() override;
  /// Uploads every picture once all have arrived or failed, or at once when SIGTERM or
  /// SIGINT has asked the run to stop (stop_signal.h).
  void finishAll() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tc
