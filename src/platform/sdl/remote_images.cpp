#include "platform/sdl/remote_images.h"

#include <algorithm>
#include <utility>

#include "platform/sdl/textured_image.h"

namespace tc {

/// One picture, shared by every handle of its link.
struct RemoteImageLoader::Picture {
  int width = 0, height = 0;
  SDL_Texture* texture = nullptr;
  bool opaque = false;
  /// No texture, but one may come: on its way, or made again once a screen draws it.
  bool pending = true;
  std::shared_ptr<const void> kept;  ///< the budget's share for the texture's pixels
  /// Set when the renderer shows it, and read at the next pump(), on the frame loop.
  mutable bool shown = false;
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
  void markShown() const override { picture_->shown = true; }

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
                                     std::size_t uploadBytesPerFrame, LoadStart start)
    : renderer_(renderer),
      source_(source),
      uploadBytesPerFrame_(uploadBytesPerFrame),
      start_(start) {}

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
    // Never shown: as old as a texture may be to give its room to others.
    links_.push_back({std::make_shared<Picture>(), settings, {}, false, false, -2});
    if (start_ == LoadStart::atOnce) source_.start(it->second, url, settings);
    else waiting_.push_back(it);
  }
  Link& link = links_[it->second];
  ImagePtr& handle = link.handles[name];
  const int frames = std::max(1, link.settings.frames);
  if (!handle) handle = std::make_shared<RemotePicture>(name, link.picture, frames);
  return handle;
}

void RemoteImageLoader::pump() {
  ++frame_;
  pump(uploadBytesPerFrame_);
}

void RemoteImageLoader::finishAll() {
  while (startNext()) {
  }
  source_.waitAll();
  pump(SIZE_MAX);
}

bool RemoteImageLoader::startNext() {
  if (waiting_.empty()) return false;
  const auto& [link, id] = *waiting_.front();
  waiting_.pop_front();
  source_.start(id, link, links_[id].settings);
  return !waiting_.empty();
}

void RemoteImageLoader::pump(std::size_t budget) {
  for (Link& link : links_)
    if (std::exchange(link.picture->shown, false)) link.shownAt = frame_;
  for (PictureArrival& a : source_.take()) arrive(std::move(a));
  decodeShownAgain();
  upload(budget);
}

void RemoteImageLoader::arrive(PictureArrival a) {
  Link& link = links_[a.id];
  link.again = a.again;
  link.coming = a.picture && !a.picture->argb.empty();
  if (!a.picture) {
    link.picture->pending = false;  // failed: it draws nothing
  } else if (!link.coming) {
    // No room among the kept pixels: its place is known, its texture is made when drawn.
    link.picture->width = static_cast<int>(a.picture->width);
    link.picture->height = static_cast<int>(a.picture->height);
    link.picture->opaque = a.opaque;
  } else {
    const DecodedPicture& p = *a.picture;
    TextureUpload texture(renderer_, static_cast<int>(p.pixelWidth),
                          static_cast<int>(p.pixelHeight));
    uploads_.push_back({std::move(a), std::move(texture)});
  }
}

void RemoteImageLoader::upload(std::size_t budget) {
  while (!uploads_.empty()) {
    Upload& u = uploads_.front();
    const DecodedPicture& p = *u.arrival.picture;
    Link& link = links_[u.arrival.id];
    if (u.texture.failed()) {
      link.picture->pending = false;  // no room for it: it draws nothing
    } else {
      if (!u.texture.upload(p.argb.data(), static_cast<int>(4 * p.pixelWidth), &budget)) return;
      SDL_Texture* texture = u.texture.take();
      SDL_SetTextureScaleMode(texture, link.settings.smooth ? SDL_ScaleModeLinear
                                                            : SDL_ScaleModeNearest);
      *link.picture = Picture{static_cast<int>(p.width), static_cast<int>(p.height), texture,
                              u.arrival.opaque, false, std::move(u.arrival.kept)};
    }
    link.coming = false;
    uploads_.pop_front();
  }
}

void RemoteImageLoader::decodeShownAgain() {
  for (std::size_t id = 0; id < links_.size(); ++id) {
    Link& link = links_[id];
    if (!link.again || link.coming || !link.picture->pending || link.shownAt != frame_) continue;
    while (!source_.decodeAgain(id))
      if (!giveBackOneTexture()) return;  // all are drawn: the next frame asks again
    link.coming = true;
  }
}

bool RemoteImageLoader::giveBackOneTexture() {
  Link* oldest = nullptr;
  for (Link& link : links_)
    if (link.again && link.picture->texture && link.shownAt + 1 < frame_ &&
        (!oldest || link.shownAt < oldest->shownAt))
      oldest = &link;
  if (!oldest) return false;
  Picture& p = *oldest->picture;
  SDL_DestroyTexture(std::exchange(p.texture, nullptr));
  p.kept.reset();
  p.pending = true;
  return true;
}

}  // namespace tc
