#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/net/transfer.h"
#include "platform/services.h"

namespace tc {

/// The HTTP client on libcurl's multi interface, driven by poll() once a frame. Every request
/// keeps `limits`.
class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(TransferLimits limits = {});
  ~CurlHttpClient() override;
  RequestId get(const std::string& url) override;
  std::vector<HttpReply> poll() override;
  void finishAll() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tc
