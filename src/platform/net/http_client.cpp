/*
 * Runs HTTP downloads side by side on libcurl's multi interface, without a thread for the
 * transfers. A request is only registered under a new id; its bytes move when poll(), finishAll()
 * or finishPreparing() drives the multi handle. A transfer that ends leaves `inFlight` for
 * `ended`, where its body is prepared and from where poll() takes the ready replies. A request
 * that cannot start also gets an id and a failed reply, so callers handle both cases alike.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>

#include "platform/ended_replies.h"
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

  TransferLimits limits;
  CURLM* multi = nullptr;
  RequestId nextId = 1;
  // Keyed by easy handle, which is how a libcurl message names its transfer. The unique_ptr keeps
  // the Transfer at one address, since newTransfer() was given a pointer to its body.
  std::map<CURL*, std::unique_ptr<Transfer>> inFlight;
  /// Requests that could not be started: they end as not complete at the next poll().
  std::vector<HttpReply> failedAtStart;
  EndedReplies ended;

  /// Drives the transfers without waiting and moves those that ended to `ended`, starting the
  /// preparation of their bodies.
  void collect() {
    int running = 0;
    curl_multi_perform(multi, &running);
    for (const HttpReply& r : failedAtStart) ended.add(r.id, false, {}, nullptr);
    failedAtStart.clear();
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // Handle and result go by value: `msg` is no longer valid once finish() removes the handle.
      finish(msg->easy_handle, msg->data.result);
    }
  }


  /// Hands the reply of a transfer that ended to `ended`, which starts the preparation of its
  /// body when it has a preparer and the body came whole.
  void finish(CURL* easy, CURLcode result) {
    auto it = inFlight.find(easy);
    Transfer& t = *it->second;
    const std::string failure = transferFailure(easy, result, t.body);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    reportReplyProblem(t.body.url, failure, status);
    ended.add(t.id, failure.empty(), failure.empty() ? std::move(t.body.bytes) : std::string(),
              std::move(t.prepare));
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    // Comes last because `t` refers into this entry.
    inFlight.erase(it);
  }
};

CurlHttpClient::CurlHttpClient(TransferLimits limits) : impl_(std::make_unique<Impl>()) {
  impl_->limits = limits;
  initCurl();
  impl_->multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  // Easy handles must be removed before the multi handle is cleaned up.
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
  // Without a multi handle `easy` is null too, so both failures end here.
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
  return impl_->ended.takeReady();
}

void CurlHttpClient::finishAll() {
  if (!impl_->multi) return;
  int running = 0;
  curl_multi_perform(impl_->multi, &running);
  // The bounded wait lets a stop signal be noticed even while no data arrives.
  while (running > 0 && !stopSignal()) {
    curl_multi_poll(impl_->multi, nullptr, 0, int(kStopCheckInterval.count()), nullptr);
    curl_multi_perform(impl_->multi, &running);
  }
  finishPreparing();
}

// Waits for preparations, not for transfers still running; the replies stay in `ended` until
// poll().
void CurlHttpClient::finishPreparing() {
  impl_->collect();
  impl_->ended.waitForPreparations();
}

}  // namespace tc
