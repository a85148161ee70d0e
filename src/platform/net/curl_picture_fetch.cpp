#include "platform/net/curl_picture_fetch.h"

#include <curl/curl.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/budgets.h"
#include "platform/net/transfer.h"

namespace tc {
namespace {

/// What a picture transfer adds to the rules of every download: HTTP/2 over TLS, where a
/// transfer waits for a connection that can carry several pictures at once rather than
/// opening one of its own. Plain HTTP cannot, so its transfers never wait.
bool setPictureOptions(CURL* easy, bool https) {
  const long wait = https ? 1 : 0;
  return curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_2TLS}) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_PIPEWAIT, wait) == CURLE_OK;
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
    BodyBuffer body;
  };

  std::chrono::seconds transferLimit;

  // Shared with the transfer thread, under `mutex`.
  std::mutex mutex;
  std::vector<Job> toStart;
  std::atomic<bool> stopping = false;

  // The transfer thread only, once started.
  CURLM* multi = nullptr;
  std::map<CURL*, std::unique_ptr<Download>> downloads;
  std::thread transfers;

  explicit Impl(std::chrono::seconds limit) : transferLimit(limit) {
    initCurl();
    multi = curl_multi_init();
    if (!multi) return;  // every fetch then fails at once
    curl_multi_setopt(multi, CURLMOPT_PIPELINING, long{CURLPIPE_MULTIPLEX});
    transfers = std::thread([this] { run(); });
  }

  /// Ends every transfer under way and waits for the thread, which notices it between two
  /// turns of libcurl.
  ~Impl() {
    if (!multi) return;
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
    if (!multi) return job.done({job.id, {}, 0, "the transfer could not start"});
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
    download->body.limit = kMaxPictureBytes;
    TransferLimits time;
    time.total = transferLimit;
    const WebLink& link = download->job.link;
    CURL* easy = newTransfer(link.text, link.parts.https(), &download->body, time);
    if (!easy || !setPictureOptions(easy, link.parts.https()) ||
        curl_multi_add_handle(multi, easy) != CURLM_OK) {
      if (easy) curl_easy_cleanup(easy);
      download->job.done({download->job.id, {}, 0, "the transfer could not start"});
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
    std::string failure = transferFailure(easy, result, download->body);
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    Job& job = download->job;
    job.done({job.id, std::move(download->body.bytes), status, std::move(failure)});
  }
};

CurlPictureFetch::CurlPictureFetch(std::chrono::seconds transferLimit)
    : impl_(std::make_unique<Impl>(transferLimit)) {}

CurlPictureFetch::~CurlPictureFetch() = default;

void CurlPictureFetch::fetch(std::size_t id, const WebLink& link, Done done) {
  impl_->fetch({id, link, std::move(done)});
}

}  // namespace tc
