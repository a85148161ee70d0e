#pragma once
#include <chrono>

#include "platform/net/picture_fetch.h"
#include "platform/web/fetch.h"

namespace tc {

/// Picture fetches through the browser's fetch, with the rules of every download of the
/// app and a picture's body limit. A picture of another origin arrives only when its server
/// allows this page to read it (Access-Control-Allow-Origin); otherwise the refusal says so.
/// The fetches end between frames, on the page's thread.
class WebPictureFetch : public PictureFetch {
 public:
  /// `transferLimit`: the longest one picture's transfer may take.
  explicit WebPictureFetch(std::chrono::seconds transferLimit = std::chrono::seconds(20));
  void fetch(std::size_t id, const WebLink& link, Done done) override;

 private:
  WebFetcher fetcher_;
};

}  // namespace tc
