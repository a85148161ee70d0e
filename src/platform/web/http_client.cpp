#include "platform/web/http_client.h"

#include <chrono>

#include "platform/diagnostics.h"

namespace tc {

WebHttpClient::WebHttpClient(TransferLimits limits) : fetcher_(limits, kMaxBodyBytes) {}

RequestId WebHttpClient::get(const std::string& url) { return getAndPrepare(url, nullptr); }

RequestId WebHttpClient::getAndPrepare(const std::string& url, BodyPreparer prepare) {
  const RequestId id = nextId_++;
  fetcher_.get(url, [this, id, url, prepare = std::move(prepare)](FetchResult result) mutable {
    ended(id, url, std::move(prepare), std::move(result));
  });
  return id;
}

void WebHttpClient::ended(RequestId id, const std::string& url, BodyPreparer prepare,
                          FetchResult result) {
  // A publisher sees in the console why a screen stays empty.
  if (!result.complete) reportProblem("feed " + url + ": " + result.failure);
  else if (result.status >= 400)
    reportProblem("feed " + url + ": the server answered " + std::to_string(result.status));
  auto e = std::make_unique<Ended>(Ended{HttpReply{id, result.complete, {}, nullptr}, {}});
  if (result.complete) {
    e->reply.body = std::move(result.body);
    if (prepare)
      e->prepared = std::async(std::launch::async, std::move(prepare), std::cref(e->reply.body));
  }
  ended_.push_back(std::move(e));
}

std::vector<HttpReply> WebHttpClient::poll() {
  std::vector<HttpReply> replies;
  while (!ended_.empty()) {
    Ended& e = *ended_.front();
    if (e.prepared.valid()) {
      if (e.prepared.wait_for(std::chrono::seconds(0)) != std::future_status::ready) break;
      e.reply.prepared = e.prepared.get();
    }
    replies.push_back(std::move(e.reply));
    ended_.pop_front();
  }
  return replies;
}

void WebHttpClient::finishAll() {
  for (const auto& e : ended_)
    if (e->prepared.valid()) e->prepared.wait();
}

}  // namespace tc
