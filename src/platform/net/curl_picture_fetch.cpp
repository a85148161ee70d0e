#include "platform/net/curl_picture_fetch.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <optional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/budgets.h"
#include "platform/net/transfer.h"

namespace tc {
namespace {

using Clock = std::chrono::steady_clock;

/// Connections to one host at once over HTTP/1.1, each kept open for the next picture, as
/// browsers do: a modest server answers a few at a time and queues few more.
constexpr long kConnectionsPerHost = 6;
/// How long a connect may take, on its own bound: waiting for a connection slot is not
/// connecting.
constexpr auto kConnectLimit = std::chrono::milliseconds(5000);
/// A connected transfer that gets fewer bytes than this in kStallWindow has stalled.
constexpr curl_off_t kStallBytes = 5 * 1024;
constexpr auto kStallWindow = std::chrono::seconds(5);
/// A transfer that fails before the first byte of its reply is tried once more after this.
constexpr auto kRetryDelay = std::chrono::seconds(1);

/// What a picture transfer adds to the rules of every download: HTTP/2 over TLS, where a
/// transfer waits for a connection that can carry several pictures at once rather than
/// opening one of its own. Plain HTTP cannot, so its transfers never wait.
bool setPictureOptions(CURL* easy, bool https) {
  const long wait = https ? 1 : 0;
  return curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_2TLS}) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_PIPEWAIT, wait) == CURLE_OK;
}

/// The clocks of one transfer, which run only once it has its connection: waiting for a
/// connection slot or in the server's listen queue never counts as a stall.
struct TransferClock {
  CURL* easy = nullptr;
  std::chrono::seconds limit{};
  std::optional<Clock::time_point> connected;
  std::optional<Clock::time_point> paused;  ///< since the transfer waits for its body's share
  Clock::time_point windowStart;
  curl_off_t windowBytes = 0;
  std::string abort;  ///< why the transfer was ended here

  /// Called by libcurl while the transfer runs, at least about once a second; nonzero ends
  /// the transfer.
  static int check(void* user, curl_off_t, curl_off_t got, curl_off_t, curl_off_t) {
    auto* c = static_cast<TransferClock*>(user);
    curl_off_t ready = 0;  // set once connected and the request is on its way
    curl_easy_getinfo(c->easy, CURLINFO_PRETRANSFER_TIME_T, &ready);
    if (ready == 0 || c->paused) return 0;
    const Clock::time_point now = Clock::now();
    if (!c->connected) {
      c->connected = c->windowStart = now;
      c->windowBytes = got;
    }
    if (now - *c->connected > c->limit) {
      c->abort = "timed out after " + std::to_string(c->limit.count()) + " s of transfer";
      return 1;
    }
    if (now - c->windowStart < kStallWindow) return 0;
    if (got - c->windowBytes < kStallBytes) {
      c->abort = "less than 1 KiB a second arrived for 5 seconds";
      return 1;
    }
    c->windowStart = now;
    c->windowBytes = got;
    return 0;
  }

  /// Stops the clocks while the transfer waits for its body's share, and starts them again.
  void pause() { paused = Clock::now(); }
  void resume() {
    const Clock::duration waited = Clock::now() - *paused;
    paused.reset();
    if (!connected) return;
    *connected += waited;
    windowStart += waited;
  }
};

/// The body's size that the reply declares, when it is the size of the bytes that arrive:
/// nothing without a length, or when the body comes compressed.
std::optional<std::size_t> declaredSize(CURL* easy) {
  curl_off_t length = -1;
  curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  curl_header* encoding = nullptr;
  if (length < 0 ||
      curl_easy_header(easy, "Content-Encoding", 0, CURLH_HEADER, -1, &encoding) == CURLHE_OK)
    return std::nullopt;
  return static_cast<std::size_t>(length);
}

bool setClock(CURL* easy, TransferClock* clock) {
  clock->easy = easy;
  return curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &TransferClock::check) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_XFERINFODATA, clock) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
}

/// Whether no byte of a reply came: refused, reset or timed out before the server said
/// anything.
bool nothingCame(CURL* easy, CURLcode result, const BodyBuffer& body) {
  long headerBytes = 0;
  curl_easy_getinfo(easy, CURLINFO_HEADER_SIZE, &headerBytes);
  return result != CURLE_OK && headerBytes == 0 && body.bytes.empty() && !body.tooLarge;
}

}  // namespace

struct CurlPictureFetch::Impl {
  struct Job {
    std::size_t id;
    WebLink link;
    Done done;
  };
  struct Download {
    Job job;
    PictureBudget* budget = nullptr;
    bool retried = false;
    BodyBuffer body;
    TransferClock clock;
    /// The body's share of the budget, taken whole at its first bytes: its declared size, or
    /// the most a body may hold. A transfer never waits for more while it holds a share, so
    /// that no two transfers wait for each other.
    std::optional<BudgetShare> share;
  };

  /// Keeps the bytes that arrive; pauses the transfer while the body cannot have its share,
  /// and ends it (returning less than given) once the body is larger than its share.
  static size_t receive(char* data, size_t size, size_t count, void* user) {
    auto* d = static_cast<Download*>(user);
    const size_t n = size * count;
    BodyBuffer& body = d->body;
    if (!d->share) {
      const std::optional<std::size_t> declared = declaredSize(d->clock.easy);
      if (declared && *declared > body.limit) {
        body.tooLarge = true;
        return 0;
      }
      d->share = d->budget->tryTake(PictureBudget::Pool::bodies, declared.value_or(body.limit));
      if (!d->share) {
        d->clock.pause();
        return CURL_WRITEFUNC_PAUSE;
      }
      body.bytes.reserve(d->share->bytes());
    }
    if (n > d->share->bytes() - body.bytes.size()) {
      body.tooLarge = true;
      return 0;
    }
    body.bytes.append(data, n);
    return n;
  }

  std::chrono::seconds transferLimit;
  PictureBudget ownBudget;  ///< the bodies' share until useBudget() names the run's
  PictureBudget* budget = &ownBudget;

  // Shared with the transfer thread, under `mutex`.
  std::mutex mutex;
  std::vector<Job> toStart;
  std::atomic<bool> stopping = false;

  // The transfer thread only, once started.
  CURLM* multi = nullptr;
  std::map<CURL*, std::unique_ptr<Download>> downloads;
  /// Fetches to try once more, each when its time comes: in the order they failed.
  std::deque<std::pair<Clock::time_point, std::unique_ptr<Download>>> retries;
  std::thread transfers;

  explicit Impl(std::chrono::seconds limit) : transferLimit(limit) {
    initCurl();
    multi = curl_multi_init();
    if (!multi) return;  // every fetch then fails at once
    curl_multi_setopt(multi, CURLMOPT_PIPELINING, long{CURLPIPE_MULTIPLEX});
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, kConnectionsPerHost);
    transfers = std::thread([this] { run(); });
  }

  /// Ends every transfer under way and waits for the thread, which notices it between two
  /// turns of libcurl.
  ~Impl() {
    if (!multi) return;
    budget->onBodiesGiven(nullptr);
    stopping = true;
    curl_multi_wakeup(multi);
    transfers.join();
    for (auto& [easy, download] : downloads) {
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
    }
    curl_multi_cleanup(multi);
  }

  void fetch(Job job) {
    if (!multi) return job.done({.id = job.id, .body = {}, .status = 0, .failure = "the transfer could not start", .share = {}});
    std::lock_guard lock(mutex);
    toStart.push_back(std::move(job));
    curl_multi_wakeup(multi);
  }

  void run() {
    while (!stopping) {
      std::vector<Job> jobs;
      {
        std::lock_guard lock(mutex);
        jobs.swap(toStart);
      }
      for (Job& job : jobs)
        begin(std::make_unique<Download>(Download{.job = std::move(job), .budget = budget,
                                                  .retried = false, .body = {}, .clock = {},
                                                  .share = {}}));
      resumePaused();
      while (!retries.empty() && retries.front().first <= Clock::now()) {
        begin(std::move(retries.front().second));
        retries.pop_front();
      }
      int running = 0;
      curl_multi_perform(multi, &running);
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &queued))
        if (msg->msg == CURLMSG_DONE) end(msg->easy_handle, msg->data.result);
      curl_multi_poll(multi, nullptr, 0, pollMs(), nullptr);
    }
  }

  /// Lets the transfers that wait for their body's share try again: libcurl hands them the
  /// bytes it holds at once, and they pause again while the share is still not free.
  void resumePaused() {
    for (auto& [easy, download] : downloads)
      if (download->clock.paused) {
        download->clock.resume();
        curl_easy_pause(easy, CURLPAUSE_CONT);
      }
  }

  /// The longest the thread may wait for libcurl: until the next retry is due.
  int pollMs() const {
    auto wait = std::chrono::milliseconds(1000);
    if (!retries.empty())
      wait = std::clamp(std::chrono::ceil<std::chrono::milliseconds>(retries.front().first -
                                                                     Clock::now()),
                        std::chrono::milliseconds(0), wait);
    return static_cast<int>(wait.count());
  }

  void begin(std::unique_ptr<Download> download) {
    download->body = BodyBuffer{};
    download->body.limit = budget->size(PictureBudget::Pool::bodies);
    download->share.reset();
    download->clock = TransferClock{};
    download->clock.limit = transferLimit;
    const TransferLimits limits{.connect = kConnectLimit, .abortWhenSlow = false, .total = {}};
    const WebLink& link = download->job.link;
    CURL* easy = newTransfer(link.text, link.parts.https(), &download->body, limits);
    if (!easy || !setPictureOptions(easy, link.parts.https()) ||
        !setClock(easy, &download->clock) ||
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::receive) != CURLE_OK ||
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, download.get()) != CURLE_OK ||
        curl_multi_add_handle(multi, easy) != CURLM_OK) {
      if (easy) curl_easy_cleanup(easy);
      download->job.done({.id = download->job.id, .body = {}, .status = 0,
                          .failure = "the transfer could not start", .share = {}});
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
    const bool again = !download->retried && nothingCame(easy, result, download->body);
    std::string failure = download->clock.abort.empty()
                              ? transferFailure(easy, result, download->body)
                              : download->clock.abort;
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    if (again) {
      download->retried = true;
      retries.emplace_back(Clock::now() + kRetryDelay, std::move(download));
      return;
    }
    Job& job = download->job;
    BudgetShare share;
    if (failure.empty() && download->share) {
      share = std::move(*download->share);
      share.shrinkTo(download->body.bytes.size());
    }
    download->share.reset();  // a failed body gives its share back before it is told
    job.done({job.id, std::move(download->body.bytes), status, std::move(failure),
              std::move(share)});
  }
};

CurlPictureFetch::CurlPictureFetch(std::chrono::seconds transferLimit)
    : impl_(std::make_unique<Impl>(transferLimit)) {}

void CurlPictureFetch::useBudget(PictureBudget& budget) {
  std::lock_guard lock(impl_->mutex);  // before any fetch: the transfer thread takes no share yet
  impl_->budget = &budget;
  if (impl_->multi) budget.onBodiesGiven([impl = impl_.get()] { curl_multi_wakeup(impl->multi); });
}

CurlPictureFetch::~CurlPictureFetch() = default;

void CurlPictureFetch::fetch(std::size_t id, const WebLink& link, Done done) {
  impl_->fetch({id, link, std::move(done)});
}

}  // namespace tc
