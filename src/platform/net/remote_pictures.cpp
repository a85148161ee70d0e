#include "platform/net/remote_pictures.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/diagnostics.h"
#include "platform/draw.h"
#include "platform/net/picture_decoder.h"
#include "platform/picture_link.h"
#include "platform/stop_signal.h"

namespace tc {
namespace {

/// Threads that decode pictures, so that one slow picture never holds up the others.
constexpr unsigned kDecodeThreads = 3;

/// Makes every pixel of the top-left pixel's colour transparent.
void keyOutBackground(DecodedPicture& p) {
  if (p.argb.empty()) return;
  const std::uint32_t corner = p.argb[0];
  for (std::uint32_t& pixel : p.argb)
    if (pixel == corner) pixel &= 0x00FFFFFF;
}

bool allOpaque(const DecodedPicture& p) {
  return std::all_of(p.argb.begin(), p.argb.end(),
                     [](std::uint32_t v) { return v >> 24 == 0xFF; });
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
  reportProblem(refusalLine(link, reason));
}

}  // namespace

struct RemotePictures::Impl {
  struct Job {
    std::string link;
    ImageLoadSettings settings;
  };
  /// A body waiting for a decode thread: a fetched one, or one kept to decode its picture
  /// again.
  struct Decode {
    std::size_t id;
    std::shared_ptr<const std::string> bytes;
    long status;
    BudgetShare share;                ///< of the bodies in flight, for a fetched body
    std::optional<BudgetShare> kept;  ///< the pixels' room among the kept, taken for a decode again
  };
  /// What a shown picture keeps to be decoded again once its texture has gone.
  struct KeptBody {
    Job job;
    std::shared_ptr<const std::string> bytes;
    long status;
    std::size_t pixels;  ///< the bytes of its decoded pixels
    BudgetShare share;   ///< of the kept bodies
  };
  /// The shares one decode holds.
  struct Shares {
    std::optional<BudgetShare> kept, body, working;
    std::size_t pixels = 0;
  };

  RemotePictureOptions options;
  PictureBudget& budget;
  PictureLimits limits;

  // Shared with the threads, under `mutex`.
  std::mutex mutex;
  std::condition_variable settled, decodable;
  std::map<std::size_t, Job> jobs;  ///< the loads not settled yet
  std::map<std::size_t, KeptBody> keptBodies;
  std::deque<Decode> toDecode;
  std::vector<PictureArrival> arrived;
  std::atomic<bool> stopping = false;

  std::vector<std::thread> decoders;
  std::unique_ptr<PictureFetch> fetch;  ///< ended before the decoders, so none waits for it

  Impl(RemotePictureOptions o, PictureBudget& b, std::unique_ptr<PictureFetch> f)
      : options(std::move(o)), budget(b), fetch(std::move(f)) {
    if (!options.refused) options.refused = reportToStderr;
    const int density = std::max(1, options.pixelDensity);
    limits.maxWorkBytes = budget.size(PictureBudget::Pool::decoding);
    if (fetch) fetch->useBudget(budget);
    limits.maxPixelWidth = std::min<std::uint32_t>(
        static_cast<std::uint32_t>(kContentWidth) * density, options.maxPixelWidth);
    limits.maxPixelHeight = options.maxPixelHeight;
    limits.cancelled = &stopping;
    for (unsigned i = 0; i < kDecodeThreads; ++i) decoders.emplace_back([this] { runDecodes(); });
  }

  /// Cancels every fetch and decode under way and waits for the threads, which notice it
  /// between two rows of a picture.
  ~Impl() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    fetch.reset();
    decodable.notify_all();
    budget.wakeAll();  // a decode waiting for its share ends
    for (std::thread& t : decoders) t.join();
  }

  void start(std::size_t id, const std::string& link, const ImageLoadSettings& settings) {
    {
      std::lock_guard lock(mutex);
      jobs[id] = {link, settings};
    }
    const std::optional<WebLink> url = pictureUrl(link);
    if (!url) return fail(id, "not an http or https link");
    fetch->fetch(id, *url, [this](PictureFetch::Fetched f) { fetched(std::move(f)); });
  }

  std::vector<PictureArrival> take() {
    std::lock_guard lock(mutex);
    return std::exchange(arrived, {});
  }

  bool decodeAgain(std::size_t id) {
    {
      std::lock_guard lock(mutex);
      const auto it = keptBodies.find(id);
      if (it == keptBodies.end()) return false;
      const KeptBody& k = it->second;
      std::optional<BudgetShare> room = budget.tryTake(PictureBudget::Pool::kept, k.pixels);
      if (!room) return false;
      jobs[id] = k.job;
      toDecode.push_back({id, k.bytes, k.status, {}, std::move(room)});
    }
    decodable.notify_one();
    return true;
  }

  void waitAll() {
    std::unique_lock lock(mutex);
    // A stop that SIGTERM or SIGINT asks for ends the wait, the loads left running.
    while (!settled.wait_for(lock, kStopCheckInterval, [this] { return jobs.empty(); }))
      if (stopSignal()) break;
  }

  // ---- The fetch's thread. ----

  void fetched(PictureFetch::Fetched f) {
    if (!f.failure.empty()) return fail(f.id, f.failure);
    {
      std::lock_guard lock(mutex);
      toDecode.push_back({f.id, std::make_shared<const std::string>(std::move(f.body)), f.status,
                          std::move(f.share), std::nullopt});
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
      const ImageLoadSettings settings = jobs.at(d.id).settings;
      lock.unlock();
      decode(d, settings);
    }
  }

  /// Takes the shares of a decode of `d` that needs `work` bytes to make `pixels` bytes of
  /// pixels. A first decode takes the pixels' room among the kept ones when it is free now,
  /// and keeps a body smaller than its pixels when the kept bodies have room: a picture that
  /// gets neither is refused, as it could be neither shown now nor decoded again later. The
  /// decode's own memory it waits for while other decodes hold it. Why not, or empty.
  std::string claim(const Decode& d, std::size_t work, std::size_t pixels, Shares* s) {
    using Pool = PictureBudget::Pool;
    auto mib = [](std::size_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20); };
    s->pixels = pixels;
    if (!s->kept) {
      if (pixels > budget.size(Pool::kept))
        return "needs " + mib(pixels) + " MiB as a texture, more than the " +
               mib(budget.size(Pool::kept)) + " MiB that the shown pictures may take";
      s->kept = budget.tryTake(Pool::kept, pixels);
      if (d.bytes->size() < pixels) s->body = budget.tryTake(Pool::keptBodies, d.bytes->size());
      if (!s->kept && !s->body)
        return "the pictures of this run would take more than " + mib(budget.size(Pool::kept)) +
               " MiB";
    }
    if (work + pixels > budget.size(Pool::decoding))
      return "needs " + mib(work + pixels) + " MiB to decode, more than the " +
             mib(budget.size(Pool::decoding)) + " MiB that pictures may take while they decode";
    s->working = budget.take(Pool::decoding, work + pixels, &stopping);
    return s->working ? "" : "the app ended before it was decoded";
  }

  void decode(Decode& d, const ImageLoadSettings& settings) {
    PictureLimits l = limits;
    l.frames = static_cast<std::uint32_t>(std::max(1, settings.frames));
    l.deadline = std::chrono::steady_clock::now() + options.decodeTimeLimit;
    Shares s;
    s.kept = std::move(d.kept);
    l.claim = [&](std::size_t work, std::size_t pixels) { return claim(d, work, pixels, &s); };
    DecodeResult r = decodePicture(*d.bytes, l);
    s.working.reset();
    d.share = {};
    if (!r.picture) {
      {
        std::lock_guard lock(mutex);
        keptBodies.erase(d.id);  // a picture that fails to decode again draws nothing
      }
      const bool answered = d.status == 0 || d.status == 200;
      return fail(d.id, r.refusal + (answered ? "" : " (the server answered " +
                                                        std::to_string(d.status) + ")"));
    }
    if (settings.removeBackground) keyOutBackground(*r.picture);
    const bool opaque = allOpaque(*r.picture);
    if (!s.kept) std::vector<std::uint32_t>().swap(r.picture->argb);  // decoded again when drawn
    std::lock_guard lock(mutex);
    if (s.body)
      keptBodies.insert_or_assign(
          d.id, KeptBody{jobs.at(d.id), d.bytes, d.status, s.pixels, std::move(*s.body)});
    settleLocked({d.id, std::move(r.picture), opaque,
                  s.kept ? std::make_shared<BudgetShare>(std::move(*s.kept)) : nullptr,
                  keptBodies.count(d.id) > 0});
  }

  void fail(std::size_t id, const std::string& reason) {
    std::lock_guard lock(mutex);
    // An empty link names nothing and says nothing; at the end nothing is told.
    if (!stopping && !jobs.at(id).link.empty()) options.refused(jobs.at(id).link, reason);
    settleLocked(
        {.id = id, .picture = std::nullopt, .opaque = false, .kept = nullptr, .again = false});
  }

  void settleLocked(PictureArrival a) {
    jobs.erase(a.id);
    arrived.push_back(std::move(a));
    settled.notify_all();
  }
};

std::string refusalLine(const std::string& link, const std::string& reason) {
  return "picture " + printable(link) + " not shown: " + reason;
}

RemotePictures::RemotePictures(RemotePictureOptions options, PictureBudget& budget,
                               std::unique_ptr<PictureFetch> fetch)
    : impl_(std::make_unique<Impl>(std::move(options), budget, std::move(fetch))) {}

RemotePictures::~RemotePictures() = default;

void RemotePictures::start(std::size_t id, const std::string& link,
                           const ImageLoadSettings& settings) {
  impl_->start(id, link, settings);
}

std::vector<PictureArrival> RemotePictures::take() { return impl_->take(); }

bool RemotePictures::decodeAgain(std::size_t id) { return impl_->decodeAgain(id); }

void RemotePictures::waitAll() { impl_->waitAll(); }

}  // namespace tc
