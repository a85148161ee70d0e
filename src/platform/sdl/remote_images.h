#pragma once
#include <SDL.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/budgets.h"
#include "platform/picture_source.h"
#include "platform/sdl/texture_upload.h"

namespace tc {

/// The largest texture side the renderer takes, across and down, where it states one;
/// `fallback` where it does not.
struct TextureSides {
  std::uint32_t width, height;
};
TextureSides largestTexture(SDL_Renderer* renderer, std::uint32_t fallback);

/// When the loads reach the picture source: at once, as they are asked for, or one by one
/// as the host asks, in frames that have time to spare for them (the page's thread is the
/// one that draws the frames, and the screen that asks for its pictures already has its
/// own first frame to build).
enum class LoadStart { atOnce, whenAsked };

/// Remote pictures as textures: loads go to `source`, and what it decoded goes up as
/// textures in pump(), on the frame loop's thread, a frame's share at a time. The textures
/// are a cache by when they were last drawn: when the kept pixels have no room for a picture
/// that a screen draws, the textures not drawn in the last two frames give theirs back,
/// least lately drawn first, and are decoded again once drawn again. A picture without a
/// texture shows as one on its way until its texture is up.
class RemoteImageLoader : public ImageLoader {
 public:
  RemoteImageLoader(SDL_Renderer* renderer, PictureSource& source,
                    std::size_t uploadBytesPerFrame = kUploadBytesPerFrame,
                    LoadStart start = LoadStart::atOnce);
  /// The handles go back to drawing nothing: they may outlive the renderer's textures.
  ~RemoteImageLoader() override;
  ImagePtr load(const std::string& url, const std::string& name,
                const ImageLoadSettings& settings) override;
  /// Uploads at most a frame's share of pixels; a larger picture shows once the last of its
  /// rows is up.
  void pump() override;
  /// Starts every load still waiting, then uploads every picture once all have arrived or
  /// failed.
  void finishAll() override;
  /// Starts the load that has waited longest (LoadStart::whenAsked); true while others wait.
  bool startNext();

  struct Picture;

 private:
  /// A decoded picture on its way into a texture, some rows at a time.
  struct Upload {
    PictureArrival arrival;
    TextureUpload texture;
  };
  struct Link {
    std::shared_ptr<Picture> picture;
    ImageLoadSettings settings;
    std::map<std::string, ImagePtr> handles;
    bool again;    ///< its texture may go, as the source can decode it again
    bool coming;   ///< a texture is on its way: decoded again, or going up
    long shownAt;  ///< the last frame that showed it
  };
  void pump(std::size_t budget);
  void arrive(PictureArrival a);
  void upload(std::size_t budget);
  /// Asks the source again for the pictures without a texture that the last frame showed.
  void decodeShownAgain();
  /// Destroys the texture drawn least lately of those not drawn in the last two frames and
  /// that can be made again; false when there is none.
  bool giveBackOneTexture();

  SDL_Renderer* renderer_;
  PictureSource& source_;
  std::size_t uploadBytesPerFrame_;
  LoadStart start_;
  std::map<std::string, std::size_t> linkIds_;
  /// The loads not yet started, first asked for first: link and id.
  std::deque<std::map<std::string, std::size_t>::const_iterator> waiting_;
  std::vector<Link> links_;
  std::deque<Upload> uploads_;
  long frame_ = 0;  ///< the frames pumped so far
};

}  // namespace tc
