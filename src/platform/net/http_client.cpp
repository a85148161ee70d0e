#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <map>
#include <memory>

#include "platform/diagnostics.h"
#include "platform/net/transfer.h"

namespace tc {

struct CurlHttpClient::Impl {
  struct Transfer {
    RequestId id = 0;
    BodyBuffer body;
  };

  TransferLimits limits;
  CURLM* multi = nullptr;
  RequestId nextId = 1;
  std::map<CURL*, std::unique_ptr<Transfer>> inFlight;
  /// Requests that could not be started: they end as not complete at the next poll().
  std::vector<HttpReply> failedAtStart;

  /// Drives the transfers without waiting and collects the replies of those that ended.
  std::vector<HttpReply> collect() {
    int running = 0;
    curl_multi_perform(multi, &running);
    std::vector<HttpReply> replies = std::move(failedAtStart);
    failedAtStart.clear();
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      replies.push_back(finish(msg->easy_handle, msg->data.result));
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

  HttpReply finish(CURL* easy, CURLcode result) {
    auto it = inFlight.find(easy);
    Transfer& t = *it->second;
    const std::string failure = transferFailure(easy, result, t.body);
    HttpReply reply{t.id, failure.empty(), {}};
    report(easy, t.body.url, failure);
    if (reply.complete) reply.body = std::move(t.body.bytes);
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    inFlight.erase(it);
    return reply;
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

RequestId CurlHttpClient::get(const std::string& url) {
  const RequestId id = impl_->nextId++;
  auto transfer = std::make_unique<Impl::Transfer>();
  transfer->id = id;
  CURL* easy = impl_->multi ? newTransfer(url, &transfer->body, impl_->limits) : nullptr;
  if (!easy || curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) {
    if (easy) curl_easy_cleanup(easy);
    impl_->failedAtStart.push_back({id, false, {}});
    return id;
  }
  impl_->inFlight.emplace(easy, std::move(transfer));
  return id;
}

std::vector<HttpReply> CurlHttpClient::poll() { return impl_->collect(); }

void CurlHttpClient::finishAll() {
  if (!impl_->multi) return;
  int running = 0;
  curl_multi_perform(impl_->multi, &running);
  while (running > 0) {
    curl_multi_poll(impl_->multi, nullptr, 0, 100, nullptr);
    curl_multi_perform(impl_->multi, &running);
  }
}

}  // namespace tc
