/*
 * Numbers each GET, runs it through the fetcher and queues its outcome until poll() collects it.
 */
#include "platform/web/http_client.h"


namespace tc {

WebHttpClient::WebHttpClient(TransferLimits limits) : fetcher_(limits, kMaxBodyBytes) {}

RequestId WebHttpClient::get(const std::string& url) { return getAndPrepare(url, nullptr); }

RequestId WebHttpClient::getAndPrepare(const std::string& url, BodyPreparer prepare) {
  const RequestId id = nextId_++;
  // The caller holds its id before this runs, since the fetcher never calls back from inside
  // get().
  fetcher_.get(url, [this, id, url, prepare = std::move(prepare)](FetchResult result) mutable {
    ended(id, url, std::move(prepare), std::move(result));
  });
  return id;
}

void WebHttpClient::ended(RequestId id, const std::string& url, BodyPreparer prepare,
                          FetchResult result) {
  // A publisher sees in the console why a screen stays empty.
  reportReplyProblem(url, result.complete ? "" : result.failure, result.status);
  // A 404 read to its end still counts as complete; its status goes only to the report above.
  ended_.add(id, result.complete, std::move(result.body), std::move(prepare));
}

std::vector<HttpReply> WebHttpClient::poll() { return ended_.takeReady(); }

void WebHttpClient::finishAll() { ended_.waitForPreparations(); }

}  // namespace tc
