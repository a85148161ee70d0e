#pragma once
#include <chrono>
#include <memory>

#include "platform/net/picture_fetch.h"

namespace tc {

/// Picture fetches on libcurl's multi interface, driven by a thread of their own, with the
/// rules of every download of the app and a picture's body limit.
class CurlPictureFetch : public PictureFetch {
 public:
  /// `transferLimit`: the longest one picture's transfer may take once connected, however
  /// steadily it trickles in, so that a slow link ends and frees its place.
  explicit CurlPictureFetch(std::chrono::seconds transferLimit = std::chrono::seconds(20));
  /// The bodies wait for their share of `budget`: a transfer pauses until it has it.
  void useBudget(PictureBudget& budget) override;
  ~CurlPictureFetch() override;
  void fetch(std::size_t id, const WebLink& link, Done done) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tc
