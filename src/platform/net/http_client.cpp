#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <chrono>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <optional>

#include "platform/diagnostics.h"
#include "platform/stop_signal.h"
#include "platform/net/transfer.h"
#include "platform/url.h"

namespace tc {

struct CurlHttpClient::Impl {
  struct Transfer {
    RequestId id = 0;
    BodyBuffer body;
    BodyPreparer prepare;
  };
  /// A reply whose transfer has ended, its body maybe still being prepared.
  struct Ended {
    HttpReply reply;
    std::future<std::shared_ptr<void>> prepared;  ///< valid while a preparer runs
  };

  TransferLimits limits;
  CURLM* multi = nullptr;
  RequestId nextId = 1;
  std::map<CURL*, std::unique_ptr<Transfer>> inFlight;
  /// Requests that could not be started: they end as not complete at the next poll().
  std::vector<HttpReply> failedAtStart;
  /// Ended transfers in the order they ended, handed on once prepared.
  std::deque<std::unique_ptr<Ended>> ended;

  /// Drives the transfers without waiting and moves those that ended to `ended`, starting the
  /// preparation of their bodies.
  void collect() {
    int running = 0;
    curl_multi_perform(multi, &running);
    for (HttpReply& r : failedAtStart) ended.push_back(std::make_unique<Ended>(Ended{std::move(r), {}}));
    failedAtStart.clear();
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      ended.push_back(finish(msg->easy_handle, msg->data.result));
    }
  }

  /// The ended replies up to the first whose body is still being prepared.
  std::vector<HttpReply> takeReady() {
    std::vector<HttpReply> replies;
    while (!ended.empty()) {
      Ended& e = *ended.front();
      if (e.prepared.valid()) {
        if (e.prepared.wait_for(std::chrono::seconds(0)) != std::future_status::ready) break;
        e.reply.prepared = e.prepared.get();
      }
      replies.push_back(std::move(e.reply));
      ended.pop_front();
    }
    return replies;
  }

  /// One line on standard error for a request that failed, or whose server answered with an
  /// error status: the reply still counts, but a publisher sees why the screens are empty.
  static void report(CURL* easy, const std::string& url, const std::string& failure) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (!failure.empty()) reportProblem("feed " + url + ": " + failure);
    else if (status >= 400)
      reportProblem("feed " + url + ": the server answered " + std::to_string(status));
  }

  /// The reply of a transfer that ended, the preparation of its body started when it has a
  /// preparer and the body came whole.
  std::unique_ptr<Ended> finish(CURL* easy, CURLcode result) {
    auto it = inFlight.find(easy);
    Transfer& t = *it->second;
    const std::string failure = transferFailure(easy, result, t.body);
    auto e = std::make_unique<Ended>(Ended{HttpReply{t.id, failure.empty(), {}, nullptr}, {}});
    report(easy, t.body.url, failure);
    if (e->reply.complete) {
      e->reply.body = std::move(t.body.bytes);
      if (t.prepare)
        e->prepared = std::async(std::launch::async, std::move(t.prepare), std::cref(e->reply.body));
    }
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    inFlight.erase(it);
    return e;
  }
};

CurlHttpClient::CurlHttpClient(TransferLimits limits) : impl_(std::make_unique<Impl>()) {
  impl_->limits = limits;
  initCurl();
  impl_->multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  for (auto& [easy, transfer] : impl_->inFlight) {
    curl_multi_remove_handle(impl_->multi, easy);
    curl_easy_cleanup(easy);
  }
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

RequestId CurlHttpClient::get(const std::string& url) { return getAndPrepare(url, nullptr); }

RequestId CurlHttpClient::getAndPrepare(const std::string& url, BodyPreparer prepare) {
  const RequestId id = impl_->nextId++;
  auto transfer = std::make_unique<Impl::Transfer>();
  transfer->id = id;
  transfer->prepare = std::move(prepare);
  const std::optional<WebUrl> parts = parseWebUrl(url);
  CURL* easy = impl_->multi
                   ? newTransfer(url, parts && parts->https(), &transfer->body, impl_->limits)
                   : nullptr;
  if (!easy || curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) {
    if (easy) curl_easy_cleanup(easy);
    impl_->failedAtStart.push_back({id, false, {}, nullptr});
    return id;
  }
  impl_->inFlight.emplace(easy, std::move(transfer));
  return id;
}

std::vector<HttpReply> CurlHttpClient::poll() {
  impl_->collect();
  return impl_->takeReady();
}

void CurlHttpClient::finishAll() {
  if (!impl_->multi) return;
  int running = 0;
  curl_multi_perform(impl_->multi, &running);
  while (running > 0 && !stopSignal()) {
    curl_multi_poll(impl_->multi, nullptr, 0, int(kStopCheckInterval.count()), nullptr);
    curl_multi_perform(impl_->multi, &running);
  }
  finishPreparing();
}

void CurlHttpClient::finishPreparing() {
  impl_->collect();
  for (const auto& e : impl_->ended)
    if (e->prepared.valid()) e->prepared.wait();
}

}  // namespace tc
