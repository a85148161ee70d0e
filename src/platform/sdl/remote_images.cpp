#include "platform/sdl/remote_images.h"

#include <algorithm>

#include "platform/sdl/textured_image.h"

namespace tc {

/// One picture, shared by every handle of its link.
struct RemoteImageLoader::Picture {
  int width = 0, height = 0;
  SDL_Texture* texture = nullptr;
  bool opaque = false;
  bool pending = true;  ///< neither arrived nor failed yet
  std::shared_ptr<const void> kept;  ///< the budget's share for the texture's pixels
};

namespace {

/// A bank handle: its own name over the picture of its link. 0 x 0 until the picture arrived.
class RemotePicture : public TexturedImage {
 public:
  RemotePicture(std::string name, std::shared_ptr<const RemoteImageLoader::Picture> picture,
                int frames)
      : name_(std::move(name)), picture_(std::move(picture)), frames_(frames) {}
  const std::string& name() const override { return name_; }
  int frames() const override { return frames_; }
  int frameWidth() const override { return picture_->width / frames_; }
  int frameHeight() const override { return picture_->height; }
  SDL_Texture* texture() const override { return picture_->texture; }
  bool opaque() const override { return picture_->opaque; }
  bool pending() const override { return picture_->pending; }

 private:
  std::string name_;
  std::shared_ptr<const RemoteImageLoader::Picture> picture_;
  int frames_;
};

}  // namespace

TextureSides largestTexture(SDL_Renderer* renderer, std::uint32_t fallback) {
  TextureSides sides{fallback, fallback};
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return sides;
  if (info.max_texture_width > 0)
    sides.width = std::min<std::uint32_t>(fallback, info.max_texture_width);
  if (info.max_texture_height > 0)
    sides.height = std::min<std::uint32_t>(fallback, info.max_texture_height);
  return sides;
}

RemoteImageLoader::RemoteImageLoader(SDL_Renderer* renderer, PictureSource& source,
                                     std::size_t uploadBytesPerFrame)
    : renderer_(renderer), source_(source), uploadBytesPerFrame_(uploadBytesPerFrame) {}

RemoteImageLoader::~RemoteImageLoader() {
  for (Link& link : links_) {
    if (link.picture->texture) SDL_DestroyTexture(link.picture->texture);
    *link.picture = Picture{};
    link.picture->pending = false;
  }
}

ImagePtr RemoteImageLoader::load(const std::string& url, const std::string& name,
                                 const ImageLoadSettings& settings) {
  auto [it, isNew] = linkIds_.try_emplace(url, links_.size());
  if (isNew) {
    links_.push_back({std::make_shared<Picture>(), settings, {}});
    source_.start(it->second, url, settings);
  }
  Link& link = links_[it->second];
  ImagePtr& handle = link.handles[name];
  const int frames = std::max(1, link.settings.frames);
  if (!handle) handle = std::make_shared<RemotePicture>(name, link.picture, frames);
  return handle;
}

void RemoteImageLoader::pump() { pump(uploadBytesPerFrame_); }

void RemoteImageLoader::finishAll() {
  source_.waitAll();
  pump(SIZE_MAX);
}

void RemoteImageLoader::pump(std::size_t budget) {
  for (PictureArrival& a : source_.take()) {
    if (!a.picture) {
      links_[a.id].picture->pending = false;  // failed: it draws nothing
      continue;
    }
    const DecodedPicture& p = *a.picture;
    TextureUpload texture(renderer_, static_cast<int>(p.pixelWidth),
                          static_cast<int>(p.pixelHeight));
    uploads_.push_back({std::move(a), std::move(texture)});
  }
  while (!uploads_.empty()) {
    Upload& u = uploads_.front();
    const DecodedPicture& p = *u.arrival.picture;
    if (u.texture.failed()) {
      links_[u.arrival.id].picture->pending = false;  // no room for it: it draws nothing
    } else {
      if (!u.texture.upload(p.argb.data(), static_cast<int>(4 * p.pixelWidth), &budget)) return;
      Link& link = links_[u.arrival.id];
      SDL_Texture* texture = u.texture.take();
      SDL_SetTextureScaleMode(texture, link.settings.smooth ? SDL_ScaleModeLinear
                                                            : SDL_ScaleModeNearest);
      *link.picture = Picture{static_cast<int>(p.width), static_cast<int>(p.height), texture,
                              u.arrival.opaque, false, std::move(u.arrival.kept)};
    }
    uploads_.pop_front();
  }
}

}  // namespace tc
