#include "platform/net/image_loader.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/budgets.h"
#include "platform/draw.h"
#include "platform/net/picture_decoder.h"
#include "platform/net/picture_link.h"
#include "platform/net/transfer.h"
#include "platform/sdl/textured_image.h"
#include "platform/stop_signal.h"

namespace tc {
namespace {

/// The longest one picture may take to decode.
constexpr auto kDecodeTimeLimit = std::chrono::seconds(3);
/// Threads that decode pictures, so that one slow picture never holds up the others.
constexpr unsigned kDecodeThreads = 3;

/// One downloaded picture, shared by every handle of its link. Touched on the frame loop's
/// thread only.
struct Picture {
  int width = 0, height = 0;
  SDL_Texture* texture = nullptr;
  bool opaque = false;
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
  bool opaque() const override { return picture_->opaque; }

 private:
  std::string name_;
  std::shared_ptr<const Picture> picture_;
  int frames_;
};

/// Makes every pixel of the top-left pixel's colour transparent.
void keyOutBackground(DecodedPicture& p) {
  if (p.argb.empty()) return;
  const std::uint32_t corner = p.argb[0];
  for (std::uint32_t& pixel : p.argb)
    if (pixel == corner) pixel &= 0x00FFFFFF;
}

/// A link as it may stand in one line of standard error: no control characters, not too long.
std::string printable(std::string_view link) {
  constexpr size_t kShown = 200;
  std::string out;
  for (char c : link.substr(0, kShown))
    out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  if (link.size() > kShown) out += "...";
  return out;
}

void reportToStderr(const std::string& link, const std::string& reason) {
  std::fprintf(stderr, "%s\n", refusalLine(link, reason).c_str());
}

/// What a picture transfer adds to the rules of every download: HTTP/2 over TLS, where a
/// transfer waits for a connection that can carry several pictures at once rather than
/// opening one of its own. Plain HTTP cannot, so its transfers never wait.
bool setPictureOptions(CURL* easy, bool https) {
  const long wait = https ? 1 : 0;
  return curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_2TLS}) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_PIPEWAIT, wait) == CURLE_OK;
}

}  // namespace

struct RemoteImageLoader::Impl {
  struct Job {
    size_t id;
    std::string url;
    ImageLoadSettings settings;
  };
  /// A finished load: the decoded picture, or nothing when it failed.
  struct Arrival {
    size_t id;
    std::optional<DecodedPicture> picture;
    bool opaque = false;  ///< found by the decode thread: the scan of a large picture takes long
  };
  struct Download {
    Job job;
    BodyBuffer body;
  };
  /// A downloaded body waiting for a decode thread.
  struct Decode {
    Job job;
    std::string bytes;
    long status;
  };
  /// A decoded picture on its way into a texture, some rows at a time.
  struct Upload {
    Arrival arrival;
    SDL_Texture* texture = nullptr;
    std::uint32_t rowsDone = 0;
  };
  struct Link {
    std::shared_ptr<Picture> picture;
    ImageLoadSettings settings;
    std::map<std::string, ImagePtr> handles;
  };

  SDL_Renderer* renderer;
  RemoteImageOptions options;
  PictureLimits limits;
  std::uint64_t decodedBudget;

  // The frame loop's thread only.
  std::map<std::string, size_t> linkIds;
  std::vector<Link> links;
  std::deque<Upload> uploads;

  // Shared with the threads, under `mutex`.
  std::mutex mutex;
  std::condition_variable settled, decodable;
  std::vector<Job> toStart;
  std::deque<Decode> toDecode;
  std::vector<Arrival> arrived;
  size_t unsettled = 0;
  std::uint64_t decodedBytes = 0;
  std::atomic<bool> stopping = false;

  // The transfer thread only, once started.
  CURLM* multi = nullptr;
  std::map<CURL*, std::unique_ptr<Download>> downloads;
  std::thread transfers;
  std::vector<std::thread> decoders;

  Impl(SDL_Renderer* r, RemoteImageOptions o) : renderer(r), options(std::move(o)) {
    if (!options.refused) options.refused = reportToStderr;
    const int density = std::max(1, options.pixelDensity);
    decodedBudget = kDecodedBudgetBytes * density * density;
    limits.maxPixelWidth = static_cast<std::uint32_t>(kContentWidth) * density;
    limits.maxPixelHeight = kMaxTextureSide;
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
      if (info.max_texture_width > 0)
        limits.maxPixelWidth = std::min<std::uint32_t>(limits.maxPixelWidth, info.max_texture_width);
      if (info.max_texture_height > 0)
        limits.maxPixelHeight = std::min<std::uint32_t>(limits.maxPixelHeight, info.max_texture_height);
    }
    limits.cancelled = &stopping;
    initCurl();
    multi = curl_multi_init();
    if (!multi) return;  // every load then fails at once
    curl_multi_setopt(multi, CURLMOPT_PIPELINING, long{CURLPIPE_MULTIPLEX});
    transfers = std::thread([this] { runTransfers(); });
    for (unsigned i = 0; i < kDecodeThreads; ++i) decoders.emplace_back([this] { runDecodes(); });
  }

  ~Impl() {
    if (multi) stop();
    for (Upload& u : uploads)
      if (u.texture) SDL_DestroyTexture(u.texture);
    // Handles may outlive the renderer's textures: they go back to drawing nothing.
    for (Link& link : links) {
      if (link.picture->texture) SDL_DestroyTexture(link.picture->texture);
      *link.picture = Picture{};
    }
  }

  /// Cancels every transfer and decode under way and waits for the threads, which notice it
  /// between two rows of a picture or two turns of libcurl.
  void stop() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    decodable.notify_all();
    curl_multi_wakeup(multi);
    transfers.join();
    for (std::thread& t : decoders) t.join();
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
      arrived.push_back({job.id, std::nullopt});
      return;
    }
    ++unsettled;
    toStart.push_back(std::move(job));
    curl_multi_wakeup(multi);
  }

  // ---- The frame loop's thread. ----

  void pump(size_t budget) {
    {
      std::lock_guard lock(mutex);
      for (Arrival& a : arrived)
        if (a.picture) uploads.push_back({std::move(a), nullptr, 0});
      arrived.clear();
    }
    while (!uploads.empty() && budget > 0) {
      if (uploadRows(uploads.front(), &budget)) uploads.pop_front();
    }
  }

  /// Uploads rows of `u` within the budget; true once the picture is up or has failed.
  bool uploadRows(Upload& u, size_t* budget) {
    const DecodedPicture& p = *u.arrival.picture;
    const int w = static_cast<int>(p.pixelWidth), h = static_cast<int>(p.pixelHeight);
    if (!u.texture) {
      u.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STATIC, w, h);
      if (!u.texture) return true;
    }
    const size_t rowBytes = size_t{4} * p.pixelWidth;
    const auto rows = static_cast<std::uint32_t>(
        std::clamp<size_t>(*budget / rowBytes, 1, p.pixelHeight - u.rowsDone));
    const SDL_Rect band{0, static_cast<int>(u.rowsDone), w, static_cast<int>(rows)};
    SDL_UpdateTexture(u.texture, &band, p.argb.data() + size_t{u.rowsDone} * p.pixelWidth,
                      static_cast<int>(rowBytes));
    u.rowsDone += rows;
    *budget -= std::min(*budget, rows * rowBytes);
    if (u.rowsDone < p.pixelHeight) return false;
    Link& link = links[u.arrival.id];
    SDL_SetTextureScaleMode(u.texture, link.settings.smooth ? SDL_ScaleModeLinear
                                                            : SDL_ScaleModeNearest);
    *link.picture =
        Picture{static_cast<int>(p.width), static_cast<int>(p.height), u.texture, u.arrival.opaque};
    u.texture = nullptr;
    return true;
  }

  void finishAll() {
    {
      std::unique_lock lock(mutex);
      // A stop that SIGTERM or SIGINT asks for ends the wait, the loads left running.
      while (!settled.wait_for(lock, kStopCheckInterval, [this] { return unsettled == 0; }))
        if (stopSignal()) break;
    }
    pump(SIZE_MAX);
  }

  // ---- The transfer thread. ----

  void runTransfers() {
    while (!stopping) {
      std::vector<Job> jobs;
      {
        std::lock_guard lock(mutex);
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
    const std::optional<WebLink> link = pictureUrl(download->job.url);
    if (!link) return fail(download->job, "not an http or https link");
    download->body.limit = kMaxPictureBytes;
    TransferLimits time;
    time.total = options.transferLimit;  // a slow link ends and frees its place
    CURL* easy = newTransfer(link->text, link->parts.https(), &download->body, time);
    if (!easy || !setPictureOptions(easy, link->parts.https()) ||
        curl_multi_add_handle(multi, easy) != CURLM_OK) {
      if (easy) curl_easy_cleanup(easy);
      fail(download->job, "the transfer could not start");
      return;
    }
    downloads.emplace(easy, std::move(download));
  }

  void end(CURL* easy, CURLcode result) {
    auto it = downloads.find(easy);
    std::unique_ptr<Download> download = std::move(it->second);
    downloads.erase(it);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    const std::string refusal = transferFailure(easy, result, download->body);
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    if (!refusal.empty()) return fail(download->job, refusal);
    {
      std::lock_guard lock(mutex);
      toDecode.push_back({std::move(download->job), std::move(download->body.bytes), status});
    }
    decodable.notify_one();
  }

  // ---- The decode threads. ----

  void runDecodes() {
    for (;;) {
      std::unique_lock lock(mutex);
      decodable.wait(lock, [this] { return stopping || !toDecode.empty(); });
      if (stopping) return;
      Decode d = std::move(toDecode.front());
      toDecode.pop_front();
      lock.unlock();
      decode(d);
    }
  }

  void decode(const Decode& d) {
    PictureLimits l = limits;
    l.frames = static_cast<std::uint32_t>(std::max(1, d.job.settings.frames));
    l.deadline = std::chrono::steady_clock::now() + kDecodeTimeLimit;
    DecodeResult r = decodePicture(d.bytes, l);
    if (!r.picture) {
      const bool answered = d.status == 0 || d.status == 200;
      return fail(d.job, r.refusal + (answered ? "" : " (the server answered " +
                                                         std::to_string(d.status) + ")"));
    }
    if (d.job.settings.removeBackground) keyOutBackground(*r.picture);
    const bool opaque = std::all_of(r.picture->argb.begin(), r.picture->argb.end(),
                                    [](std::uint32_t v) { return v >> 24 == 0xFF; });
    const std::uint64_t bytes = r.picture->argb.size() * std::uint64_t{4};
    std::lock_guard lock(mutex);
    if (bytes > decodedBudget - decodedBytes) {
      r.picture.reset();
      report(d.job, "the pictures of this run would take more than " +
                        std::to_string(decodedBudget >> 20) + " MiB");
    } else {
      decodedBytes += bytes;
    }
    settleLocked({d.job.id, std::move(r.picture), opaque});
  }

  void fail(const Job& job, const std::string& reason) {
    report(job, reason);
    std::lock_guard lock(mutex);
    settleLocked({job.id, std::nullopt});
  }

  /// Tells what was refused; an empty link names nothing and says nothing.
  void report(const Job& job, const std::string& reason) {
    if (stopping || job.url.empty()) return;
    options.refused(job.url, reason);
  }

  void settleLocked(Arrival a) {
    arrived.push_back(std::move(a));
    --unsettled;
    settled.notify_all();
  }
};

std::string refusalLine(const std::string& link, const std::string& reason) {
  return "tarvik-clima: picture " + printable(link) + " not shown: " + reason;
}

RemoteImageLoader::RemoteImageLoader(SDL_Renderer* renderer, RemoteImageOptions options)
    : impl_(std::make_unique<Impl>(renderer, std::move(options))) {}

RemoteImageLoader::~RemoteImageLoader() = default;

ImagePtr RemoteImageLoader::load(const std::string& url, const std::string& name,
                                 const ImageLoadSettings& settings) {
  return impl_->load(url, name, settings);
}

void RemoteImageLoader::pump() { impl_->pump(impl_->options.uploadBytesPerFrame); }

void RemoteImageLoader::finishAll() { impl_->finishAll(); }

}  // namespace tc
