#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/net/transfer.h"
#include "platform/services.h"

namespace tc {

/// The HTTP client on libcurl's multi interface, driven by poll() once a frame. Every request
/// keeps `limits`. Replies come in the order their transfers ended.
class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(TransferLimits limits = {});
  ~CurlHttpClient() override;
  RequestId get(const std::string& url) override;
  /// `prepare` runs on a thread of its own once the body is complete; the reply comes with
  /// the first poll() after it has finished.
  RequestId getAndPrepare(const std::string& url, BodyPreparer prepare) override;
  std::vector<HttpReply> poll() override;
  /// Also returns, the transfers left running, once SIGTERM or SIGINT has asked the run to
  /// stop (stop_signal.h).
  void finishAll() override;
  void finishPreparing() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tc
