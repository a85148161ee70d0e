#include "platform/net/image_loader.h"

#include <SDL_image.h>
#include <curl/curl.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/image_header.h"
#include "platform/net/picture_link.h"
#include "platform/net/transfer.h"
#include "platform/sdl/textured_image.h"

namespace tc {
namespace {

constexpr std::uint32_t kMaxSide = 8192;
constexpr std::uint64_t kMaxPixels = 16u << 20;
/// The most that all decoded pictures of a run may take together, at 4 bytes a pixel.
constexpr std::uint64_t kDecodedBudgetBytes = 256u << 20;
/// Connections to one server at a time; the other loads wait for a free connection, all of
/// them still under way at once.
constexpr long kConnectionsPerHost = 8;

/// One downloaded picture, shared by every handle of its link. Touched on the frame loop's
/// thread only.
struct Picture {
  int width = 0, height = 0;
  SDL_Texture* texture = nullptr;
};

/// A bank handle: its own name over the picture of its link. 0 x 0 until the picture arrived.
class RemotePicture : public TexturedImage {
 public:
  RemotePicture(std::string name, std::shared_ptr<const Picture> picture, int frames)
      : name_(std::move(name)), picture_(std::move(picture)), frames_(frames) {}
  const std::string& name() const override { return name_; }
  int frames() const override { return frames_; }
  int frameWidth() const override { return picture_->width / frames_; }
  int frameHeight() const override { return picture_->height; }
  SDL_Texture* texture() const override { return picture_->texture; }

 private:
  std::string name_;
  std::shared_ptr<const Picture> picture_;
  int frames_;
};

SDL_Surface* decodeAs(PictureFormat format, SDL_RWops* rw) {
  switch (format) {
    case PictureFormat::png: return IMG_LoadPNG_RW(rw);
    case PictureFormat::jpeg: return IMG_LoadJPG_RW(rw);
    case PictureFormat::gif: return IMG_LoadGIF_RW(rw);
  }
  return nullptr;
}

/// Decodes into ARGB8888 with the decoder of the format; null when the bytes do not decode.
SDL_Surface* decode(PictureFormat format, const std::string& bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  SDL_Surface* raw = decodeAs(format, rw);
  SDL_RWclose(rw);
  if (!raw) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  return argb;
}

/// Makes the colour of the top-left pixel transparent.
void keyOutBackground(SDL_Surface* s) {
  if (s->w == 0 || s->h == 0 || SDL_LockSurface(s) != 0) return;
  const Uint32 corner = *static_cast<const Uint32*>(s->pixels);
  SDL_UnlockSurface(s);
  SDL_SetColorKey(s, SDL_TRUE, corner);
}

}  // namespace

struct RemoteImageLoader::Impl {
  struct Job {
    size_t id;
    std::string url;
    ImageLoadSettings settings;
  };
  /// A finished load: the decoded picture, or null when it failed.
  struct Arrival {
    size_t id;
    SDL_Surface* surface;
  };
  struct Download {
    Job job;
    BodyBuffer body;
  };
  struct Link {
    std::shared_ptr<Picture> picture;
    ImageLoadSettings settings;
    std::map<std::string, ImagePtr> handles;
  };

  SDL_Renderer* renderer;
  int maxTextureWidth = 0, maxTextureHeight = 0;  // 0: no limit

  // The frame loop's thread only.
  std::map<std::string, size_t> linkIds;
  std::vector<Link> links;

  // Shared with the worker, under `mutex`.
  std::mutex mutex;
  std::condition_variable settled;
  std::vector<Job> toStart;
  std::vector<Arrival> arrived;
  size_t unsettled = 0;
  bool stopping = false;

  // The worker only, once started.
  CURLM* multi = nullptr;
  std::map<CURL*, std::unique_ptr<Download>> downloads;
  std::uint64_t decodedBytes = 0;
  std::thread worker;

  explicit Impl(SDL_Renderer* r) : renderer(r) {
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
      maxTextureWidth = info.max_texture_width;
      maxTextureHeight = info.max_texture_height;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);  // loads the decoders here, not on the worker
    initCurl();
    multi = curl_multi_init();
    if (!multi) return;  // every load then fails at once
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, kConnectionsPerHost);
    worker = std::thread([this] { run(); });
  }

  ~Impl() {
    if (multi) stopWorker();
    for (const Arrival& a : arrived) SDL_FreeSurface(a.surface);
    // Handles may outlive the renderer's textures: they go back to drawing nothing.
    for (Link& link : links) {
      if (link.picture->texture) SDL_DestroyTexture(link.picture->texture);
      *link.picture = Picture{};
    }
  }

  void stopWorker() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    curl_multi_wakeup(multi);
    worker.join();
    for (auto& [easy, download] : downloads) {
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
    }
    curl_multi_cleanup(multi);
  }

  ImagePtr load(const std::string& url, const std::string& name,
                const ImageLoadSettings& settings) {
    auto [it, isNew] = linkIds.try_emplace(url, links.size());
    if (isNew) {
      links.push_back({std::make_shared<Picture>(), settings, {}});
      start({it->second, url, settings});
    }
    Link& link = links[it->second];
    ImagePtr& handle = link.handles[name];
    const int frames = std::max(1, link.settings.frames);
    if (!handle) handle = std::make_shared<RemotePicture>(name, link.picture, frames);
    return handle;
  }

  void start(Job job) {
    std::lock_guard lock(mutex);
    if (!multi) {
      arrived.push_back({job.id, nullptr});
      return;
    }
    ++unsettled;
    toStart.push_back(std::move(job));
    curl_multi_wakeup(multi);
  }

  void pump() {
    std::vector<Arrival> batch;
    {
      std::lock_guard lock(mutex);
      batch.swap(arrived);
    }
    for (const Arrival& a : batch) upload(links[a.id], a.surface);
  }

  void upload(Link& link, SDL_Surface* surface) {
    if (!surface) return;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture) {
      SDL_SetTextureScaleMode(texture, link.settings.smooth ? SDL_ScaleModeLinear
                                                            : SDL_ScaleModeNearest);
      *link.picture = Picture{surface->w, surface->h, texture};
    }
    SDL_FreeSurface(surface);
  }

  void finishAll() {
    {
      std::unique_lock lock(mutex);
      settled.wait(lock, [this] { return unsettled == 0; });
    }
    pump();
  }

  // ---- The worker thread. ----

  void run() {
    while (true) {
      std::vector<Job> jobs;
      {
        std::lock_guard lock(mutex);
        if (stopping) return;
        jobs.swap(toStart);
      }
      for (Job& job : jobs) begin(std::move(job));
      int running = 0;
      curl_multi_perform(multi, &running);
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &queued))
        if (msg->msg == CURLMSG_DONE) end(msg->easy_handle, msg->data.result);
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
  }

  void begin(Job job) {
    auto download = std::make_unique<Download>(Download{std::move(job), {}});
    CURL* easy = loaderTakesLink(download->job.url)
                     ? newTransfer(download->job.url, &download->body)
                     : nullptr;
    if (!easy || curl_multi_add_handle(multi, easy) != CURLM_OK) {
      if (easy) curl_easy_cleanup(easy);
      settle(download->job.id, nullptr);
      return;
    }
    downloads.emplace(easy, std::move(download));
  }

  void end(CURL* easy, CURLcode result) {
    auto it = downloads.find(easy);
    std::unique_ptr<Download> download = std::move(it->second);
    downloads.erase(it);
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    SDL_Surface* surface =
        transferComplete(result, download->body) ? checkAndDecode(download->body.bytes) : nullptr;
    if (surface && download->job.settings.removeBackground) keyOutBackground(surface);
    settle(download->job.id, surface);
  }

  bool fits(const PictureHeader& h) const {
    const std::uint64_t pixels = std::uint64_t{h.width} * h.height;
    return h.width > 0 && h.height > 0 && h.width <= kMaxSide && h.height <= kMaxSide &&
           pixels <= kMaxPixels && pixels * 4 <= kDecodedBudgetBytes - decodedBytes &&
           (maxTextureWidth <= 0 || h.width <= std::uint32_t(maxTextureWidth)) &&
           (maxTextureHeight <= 0 || h.height <= std::uint32_t(maxTextureHeight));
  }

  /// The size comes from the header before a decoder runs, because the decoders allocate
  /// whatever a picture declares.
  SDL_Surface* checkAndDecode(const std::string& bytes) {
    const std::optional<PictureHeader> header = readPictureHeader(bytes);
    if (!header || !fits(*header)) return nullptr;
    SDL_Surface* surface = decode(header->format, bytes);
    if (surface) decodedBytes += std::uint64_t{header->width} * header->height * 4;
    return surface;
  }

  void settle(size_t id, SDL_Surface* surface) {
    std::lock_guard lock(mutex);
    arrived.push_back({id, surface});
    --unsettled;
    settled.notify_all();
  }
};

RemoteImageLoader::RemoteImageLoader(SDL_Renderer* renderer)
    : impl_(std::make_unique<Impl>(renderer)) {}

RemoteImageLoader::~RemoteImageLoader() = default;

ImagePtr RemoteImageLoader::load(const std::string& url, const std::string& name,
                                 const ImageLoadSettings& settings) {
  return impl_->load(url, name, settings);
}

void RemoteImageLoader::pump() { impl_->pump(); }

void RemoteImageLoader::finishAll() { impl_->finishAll(); }

}  // namespace tc
