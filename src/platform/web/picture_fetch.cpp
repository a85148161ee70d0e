#include "platform/web/picture_fetch.h"

#include <emscripten.h>
#include <emscripten/threading.h>
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/web/fetch.h"

namespace tc {

/// The fetches' thread keeps no loop of its own: it returns to the browser's event loop of
/// its worker, where the transfers' events and the calls sent to it arrive.
struct WebPictureFetch::Impl {
  struct Job {
    std::size_t id;
    std::string url;
    Done done;
  };

  std::chrono::seconds transferLimit;
  PictureBudget ownBudget;  ///< the bodies' share until useBudget() names the run's
  PictureBudget* budget = &ownBudget;
  pthread_t thread{};
  bool running = false;
  std::mutex mutex;
  std::vector<Job> toStart;  ///< under `mutex`; one call to the thread starts them all
  std::atomic<bool> retrySent = false;
  std::unique_ptr<WebFetcher> fetcher;  ///< the thread's own, made at its first job

  explicit Impl(std::chrono::seconds limit) : transferLimit(limit) {
    running = pthread_create(&thread, nullptr, &Impl::live, nullptr) == 0;
  }

  ~Impl() {
    if (!running) return;
    send(&Impl::stop);
    pthread_join(thread, nullptr);
  }

  static void* live(void*) { emscripten_exit_with_live_runtime(); }

  /// Has the thread call `call` with this. At most one call of each kind waits at a time:
  /// the thread's queue of calls is short and drops what does not fit.
  void send(void (*call)(Impl*)) {
    emscripten_dispatch_to_thread_async(thread, EM_FUNC_SIG_VI, call, nullptr,
                                        static_cast<int>(reinterpret_cast<std::uintptr_t>(this)));
  }

  void add(Job job) {
    bool first = false;
    {
      std::lock_guard lock(mutex);
      first = toStart.empty();
      toStart.push_back(std::move(job));
    }
    if (first) send(&Impl::start);
  }

  // ---- The fetches' thread. ----

  static void start(Impl* impl) {
    std::vector<Job> jobs;
    {
      std::lock_guard lock(impl->mutex);
      jobs.swap(impl->toStart);
    }
    if (!impl->fetcher)
      impl->fetcher = std::make_unique<WebFetcher>(TransferLimits{.total = impl->transferLimit},
                                                   *impl->budget);
    for (Job& job : jobs)
      impl->fetcher->get(job.url, [id = job.id, done = std::move(job.done)](FetchResult r) {
        done({id, std::move(r.body), r.status, std::move(r.failure), std::move(r.share)});
      });
  }

  static void retry(Impl* impl) {
    impl->retrySent = false;
    if (impl->fetcher) impl->fetcher->retryWaiting();
  }

  static void stop(Impl* impl) {
    impl->fetcher.reset();
    pthread_exit(nullptr);
  }
};

WebPictureFetch::WebPictureFetch(std::chrono::seconds transferLimit)
    : impl_(std::make_unique<Impl>(transferLimit)) {}

WebPictureFetch::~WebPictureFetch() {
  impl_->budget->onBodiesGiven(nullptr);
}

void WebPictureFetch::useBudget(PictureBudget& budget) {
  impl_->budget = &budget;  // before any fetch: the thread has made no fetcher yet
  // Called under the budget's lock from the thread that gave bytes back: one call at a time
  // goes to the fetches' thread, which looks at every waiting body.
  budget.onBodiesGiven([impl = impl_.get()] {
    if (!impl->retrySent.exchange(true)) impl->send(&Impl::retry);
  });
}

void WebPictureFetch::fetch(std::size_t id, const WebLink& link, Done done) {
  if (!impl_->running)
    return done({.id = id, .body = {}, .status = 0, .failure = "the transfer could not start", .share = {}});
  impl_->add({id, link.text, std::move(done)});
}

}  // namespace tc
