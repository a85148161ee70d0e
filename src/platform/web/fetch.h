#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/budgets.h"
#include "platform/net/picture_budget.h"
#include "platform/net/transfer.h"

namespace tc {

/// How a GET through the browser ended: `complete` when the whole body came (whatever the
/// status), else `failure` says why in a publisher's words.
struct FetchResult {
  bool complete = false;
  int status = 0;
  std::string body;
  std::string failure;
  BudgetShare share;  ///< what the body holds of the bodies' part, when a budget is used
};

/// GETs through the browser's fetch, read into the app's memory as the bytes arrive, with
/// the rules every download of the app keeps: http and https only, the body capped, a
/// transfer that shows no reply within the connect time, that goes under 1 KiB/s for 5 s
/// (when `limits` say so) or that passes its whole time ends as failed (checked four times
/// a second while any is under way). The browser follows redirects and refuses plain http
/// under an https page. Every call and every callback comes on the thread that made the
/// fetcher, between the tasks of its event loop.
class WebFetcher {
 public:
  using Done = std::function<void(FetchResult)>;
  /// Each body capped at `maxBytes`.
  WebFetcher(TransferLimits limits, std::size_t maxBytes);
  /// Each body takes its share of the bodies' part of `budget` at its reply, as the desktop's
  /// picture fetch does: the size it declares, or the whole part when it declares none. A
  /// body that is alone larger than the part is refused; one whose share is not free waits,
  /// unread and with its clocks stopped, until retryWaiting() finds it free. `budget`
  /// outlives the fetcher.
  WebFetcher(TransferLimits limits, PictureBudget& budget);
  /// Aborts the transfers in flight; their callbacks are never called.
  ~WebFetcher();
  WebFetcher(const WebFetcher&) = delete;
  WebFetcher& operator=(const WebFetcher&) = delete;

  /// Starts a GET of `url`; `done` is called once, when it ends (a refused link ends at the
  /// next check of the limits, never inside this call).
  void get(const std::string& url, Done done);
  /// Lets the bodies that wait for their share take it now, in the order they came.
  void retryWaiting();

  // The browser's side of a transfer (the page's script calls these; `handle` names it).
  /// The reply's headers came: true when its body may be read now.
  bool replied(int handle, int status, double declaredBytes);
  /// Where the next `bytes` of the body go; null when the transfer ended instead.
  char* room(int handle, std::size_t bytes);
  /// The body came whole (`whole`), or the transfer broke off.
  void ended(int handle, bool whole);

 private:
  using Clock = std::chrono::steady_clock;
  struct Transfer {
    std::string url;
    Done done;
    Clock::time_point started, speedCheck;
    std::size_t loadedAtCheck = 0;
    bool replied = false;  ///< headers came: the connection stands
    int status = 0;
    std::optional<std::size_t> declared;     ///< the body's size as the reply gave it
    std::optional<Clock::time_point> waits;  ///< since the body waits for its share
    std::size_t room = 0;                    ///< the most the body may hold
    std::optional<BudgetShare> share;
    std::string body;
  };
  /// Ends the refused links and the transfers over their limits; stops the checks once
  /// nothing is under way.
  void enforceLimits();
  void startChecks();
  static void onCheck(void* self);
  /// Gives `t` the room of its body: true when it may be read now.
  bool takeRoom(Transfer& t);
  /// Ends the transfer `handle` with `result`: it is forgotten before its callback is called.
  void finish(int handle, FetchResult result);
  /// Why `t` must end now; "" while it may go on.
  std::string overLimit(const Transfer& t, Clock::time_point now) const;

  TransferLimits limits_;
  std::size_t maxBytes_;
  PictureBudget* budget_ = nullptr;
  std::map<int, Transfer> inFlight_;  ///< by handle, so in the order they started
  std::vector<std::pair<Done, std::string>> refused_;  ///< never started, with the reason
  long checks_ = 0;  ///< the browser's interval that checks the limits; 0 while none runs
};

/// The page's own origin ("http://127.0.0.1:8080"): another origin's replies are read only
/// when its server allows it.
std::string pageOrigin();

/// The body cap's reason, as the desktop client words it.
std::string tooLargeReason(std::size_t maxBytes);

}  // namespace tc
