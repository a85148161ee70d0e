#pragma once
#include <string>
#include <vector>

#include "platform/ended_replies.h"
#include "platform/services.h"
#include "platform/web/fetch.h"

namespace tc {

/// The HTTP client on the browser's fetch, with the desktop client's limits, refusals and
/// lines on standard error (the browser's console). Replies come in the order their
/// transfers ended; a body with a preparer is prepared on a thread of its own first.
class WebHttpClient : public HttpClient {
 public:
  explicit WebHttpClient(TransferLimits limits = {});
  RequestId get(const std::string& url) override;
  RequestId getAndPrepare(const std::string& url, BodyPreparer prepare) override;
  std::vector<HttpReply> poll() override;
  /// The page cannot wait for a transfer: the browser delivers it between frames. Only the
  /// preparations already started are waited for.
  void finishAll() override;

 private:
  void ended(RequestId id, const std::string& url, BodyPreparer prepare, FetchResult result);

  WebFetcher fetcher_;
  RequestId nextId_ = 1;
  EndedReplies ended_;
};

}  // namespace tc
