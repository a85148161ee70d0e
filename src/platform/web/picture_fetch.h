#pragma once
#include <chrono>
#include <memory>

#include "platform/net/picture_fetch.h"

namespace tc {

/// Picture fetches through the browser's fetch, with the rules of every download of the
/// app, each body within its share of the budget's bodies' part. They run on a thread of
/// their own, so that the page's thread, which draws the frames, never copies a body. A
/// picture of another origin arrives only when its server allows this page to read it
/// (Access-Control-Allow-Origin); otherwise the refusal says so.
class WebPictureFetch : public PictureFetch {
 public:
  /// `transferLimit`: the longest one picture's transfer may take, not counting the time
  /// its body waits for its share.
  explicit WebPictureFetch(std::chrono::seconds transferLimit = std::chrono::seconds(20));
  ~WebPictureFetch() override;
  /// The bodies wait for their share of `budget`, unread, until it is free.
  void useBudget(PictureBudget& budget) override;
  void fetch(std::size_t id, const WebLink& link, Done done) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tc
