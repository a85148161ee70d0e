#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/budgets.h"
#include "platform/net/transfer.h"

struct emscripten_fetch_t;

namespace tc {

/// How a GET through the browser ended: `complete` when the whole body came (whatever the
/// status), else `failure` says why in a publisher's words.
struct FetchResult {
  bool complete = false;
  int status = 0;
  std::string body;
  std::string failure;
};

/// GETs through the browser's fetch, with the rules every download of the app keeps: http
/// and https only, the body capped at `maxBytes`, a transfer that shows no reply within the
/// connect time, that goes under 1 KiB/s for 5 s (when `limits` say so) or that passes its
/// whole time ends as failed (checked four times a second while any is under way). The
/// browser follows redirects and refuses plain http under an https page. Every call comes on
/// the page's thread: the callbacks run between frames.
class WebFetcher {
 public:
  using Done = std::function<void(FetchResult)>;
  WebFetcher(TransferLimits limits, std::size_t maxBytes);
  /// Aborts the transfers in flight; their callbacks are never called.
  ~WebFetcher();
  WebFetcher(const WebFetcher&) = delete;
  WebFetcher& operator=(const WebFetcher&) = delete;

  /// Starts a GET of `url`; `done` is called once, when it ends (a refused link ends at the
  /// next check of the limits, never inside this call).
  void get(const std::string& url, Done done);

 private:
  struct Transfer {
    std::string url;
    Done done;
    std::chrono::steady_clock::time_point started, speedCheck;
    unsigned long long loaded = 0, loadedAtCheck = 0;
    bool replied = false;  ///< headers came: the connection stands
  };
  /// Ends the refused links and the transfers over their limits; stops the checks once
  /// nothing is under way.
  void enforceLimits();
  void startChecks();
  static void onCheck(void* self);
  static void onSuccess(emscripten_fetch_t* fetch);
  static void onError(emscripten_fetch_t* fetch);
  static void onProgress(emscripten_fetch_t* fetch);
  /// Ends `fetch` with `result`: its transfer is forgotten before its callback is called.
  void finish(emscripten_fetch_t* fetch, FetchResult result);
  /// Why the transfer over `fetch` must end now; "" while it may go on.
  std::string overLimit(const Transfer& t, std::chrono::steady_clock::time_point now) const;

  TransferLimits limits_;
  std::size_t maxBytes_;
  std::map<emscripten_fetch_t*, Transfer> inFlight_;
  std::vector<std::pair<Done, std::string>> refused_;  ///< never started, with the reason
  long checks_ = 0;  ///< the browser's interval that checks the limits; 0 while none runs
};

/// The page's own origin ("http://127.0.0.1:8080"): another origin's replies are read only
/// when its server allows it.
std::string pageOrigin();

/// The body cap's reason, as the desktop client words it.
std::string tooLargeReason(std::size_t maxBytes);

}  // namespace tc
