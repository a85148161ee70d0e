#include "platform/web/fetch.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "platform/url.h"

// The browser's side of the transfers. Each runs on the thread that started it: the reply's
// headers go to tc_fetch_replied, which says whether to read on; each piece of the body is
// copied where tc_fetch_room says, as it arrives; the end goes to tc_fetch_ended. A transfer
// that is forgotten here (ended, or aborted by the app) calls nothing more.
EM_JS(void, tc_js_fetch, (void* fetcher, int handle, const char* url), {
  var fetches = Module.tarvikFetches || (Module.tarvikFetches = new Map());
  var controller = new AbortController();
  var transfer = { controller: controller, read: null };
  fetches.set(handle, transfer);
  var fail = function() {
    if (fetches.delete(handle)) _tc_fetch_ended(fetcher, handle, 0);
  };
  fetch(UTF8ToString(url), { signal: controller.signal }).then(function(reply) {
    if (!fetches.has(handle)) return;
    var length = reply.headers.get('Content-Length');
    var declared = length !== null && /^[0-9]+$/.test(length) &&
        !reply.headers.get('Content-Encoding') ? Number(length) : -1;
    var reader = reply.body ? reply.body.getReader() : null;
    transfer.read = function() {
      if (!reader) {
        fetches.delete(handle);
        _tc_fetch_ended(fetcher, handle, 1);
        return;
      }
      reader.read().then(function(piece) {
        if (!fetches.has(handle)) return;
        if (piece.done) {
          fetches.delete(handle);
          _tc_fetch_ended(fetcher, handle, 1);
          return;
        }
        var at = _tc_fetch_room(fetcher, handle, piece.value.length);
        if (!at) return;
        HEAPU8.set(piece.value, at);
        transfer.read();
      }, fail);
    };
    if (_tc_fetch_replied(fetcher, handle, reply.status, declared)) transfer.read();
  }, fail);
});

// Reads on a transfer that waited for the room of its body.
EM_JS(void, tc_js_read, (int handle), {
  var transfer = Module.tarvikFetches && Module.tarvikFetches.get(handle);
  if (transfer && transfer.read) transfer.read();
});

// Forgets a transfer and stops the browser's work on it.
EM_JS(void, tc_js_abort, (int handle), {
  var transfer = Module.tarvikFetches && Module.tarvikFetches.get(handle);
  if (!transfer) return;
  Module.tarvikFetches.delete(handle);
  transfer.controller.abort();
});

extern "C" {

EMSCRIPTEN_KEEPALIVE int tc_fetch_replied(void* fetcher, int handle, int status, double declared) {
  return static_cast<tc::WebFetcher*>(fetcher)->replied(handle, status, declared) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE char* tc_fetch_room(void* fetcher, int handle, int bytes) {
  return static_cast<tc::WebFetcher*>(fetcher)->room(handle, static_cast<std::size_t>(bytes));
}

EMSCRIPTEN_KEEPALIVE void tc_fetch_ended(void* fetcher, int handle, int whole) {
  static_cast<tc::WebFetcher*>(fetcher)->ended(handle, whole != 0);
}

}

namespace tc {
namespace {

constexpr std::size_t kLowSpeedBytesPerSecond = 1024;
constexpr auto kLowSpeedTime = std::chrono::seconds(5);

/// Names every transfer of the page, whatever thread and fetcher started it.
std::atomic<int> nextHandle{1};

/// Why the browser gave no reply: it tells the page nothing more than that, so another
/// origin's missing permission is named as the likely cause.
std::string noReplyReason(const std::string& url) {
  const std::optional<WebUrl> parts = parseWebUrl(url);
  if (parts && originOf(*parts) != pageOrigin())
    return "the browser refused the reply: the server at " + originOf(*parts) +
           " sends no Access-Control-Allow-Origin for this page, or cannot be reached";
  return "the server cannot be reached";
}

std::string milliseconds(std::chrono::milliseconds ms) {
  return std::to_string(ms.count()) + " ms";
}

}  // namespace

std::string pageOrigin() {
  char origin[kMaxLinkBytes + 1] = {};
  MAIN_THREAD_EM_ASM({ stringToUTF8(location.origin, $0, $1); }, origin, sizeof origin);
  return origin;
}

std::string tooLargeReason(std::size_t maxBytes) {
  return "more than " + std::to_string(maxBytes >> 20) + " MiB of body";
}

WebFetcher::WebFetcher(TransferLimits limits, std::size_t maxBytes)
    : limits_(limits), maxBytes_(maxBytes) {}

WebFetcher::WebFetcher(TransferLimits limits, PictureBudget& budget)
    : limits_(limits), maxBytes_(budget.size(PictureBudget::Pool::bodies)), budget_(&budget) {}

WebFetcher::~WebFetcher() {
  if (checks_) emscripten_clear_interval(checks_);
  for (const auto& [handle, transfer] : inFlight_) tc_js_abort(handle);
}

void WebFetcher::get(const std::string& url, Done done) {
  startChecks();
  if (!parseWebUrl(url)) {
    refused_.emplace_back(std::move(done), "not an http or https link");
    return;
  }
  const int handle = nextHandle++;
  Transfer& t = inFlight_[handle];
  t.url = url;
  t.done = std::move(done);
  t.started = t.speedCheck = Clock::now();
  tc_js_fetch(this, handle, url.c_str());
}

bool WebFetcher::replied(int handle, int status, double declaredBytes) {
  auto it = inFlight_.find(handle);
  if (it == inFlight_.end()) return false;
  Transfer& t = it->second;
  t.replied = true;
  t.status = status;
  if (declaredBytes >= 0)
    t.declared = static_cast<std::size_t>(std::min(declaredBytes, double{SIZE_MAX}));
  // A body that announces more than the cap ends at once.
  if (t.declared && *t.declared > maxBytes_) {
    finish(handle, {false, status, {}, tooLargeReason(maxBytes_), {}});
    return false;
  }
  return takeRoom(t);
}

bool WebFetcher::takeRoom(Transfer& t) {
  if (!budget_) {
    t.room = maxBytes_;
    if (t.declared) t.body.reserve(*t.declared);
    return true;
  }
  std::optional<BudgetShare> share =
      budget_->tryTake(PictureBudget::Pool::bodies, t.declared.value_or(maxBytes_));
  if (!share) {
    if (!t.waits) t.waits = Clock::now();
    return false;
  }
  if (t.waits) {  // the clocks stood still while it waited
    const Clock::duration waited = Clock::now() - *t.waits;
    t.started += waited;
    t.speedCheck += waited;
    t.waits.reset();
  }
  t.room = share->bytes();
  t.body.reserve(t.room);
  t.share = std::move(share);
  return true;
}

void WebFetcher::retryWaiting() {
  std::vector<int> ready;
  for (auto& [handle, t] : inFlight_)
    if (t.waits && takeRoom(t)) ready.push_back(handle);
  for (int handle : ready) tc_js_read(handle);
}

char* WebFetcher::room(int handle, std::size_t bytes) {
  auto it = inFlight_.find(handle);
  if (it == inFlight_.end()) return nullptr;
  Transfer& t = it->second;
  if (bytes > t.room - t.body.size()) {
    finish(handle, {false, t.status, {}, tooLargeReason(maxBytes_), {}});
    return nullptr;
  }
  const std::size_t at = t.body.size();
  t.body.resize(at + bytes);
  return t.body.data() + at;
}

void WebFetcher::ended(int handle, bool whole) {
  auto it = inFlight_.find(handle);
  if (it == inFlight_.end()) return;
  Transfer& t = it->second;
  if (!whole) {
    // The browser refuses another origin's reply before it shows the app any of it.
    finish(handle, {false, 0, {}, t.replied ? "the reply broke off before its end" : noReplyReason(t.url), {}});
    return;
  }
  FetchResult result{true, t.status, std::move(t.body), {}, {}};
  if (t.share) {
    result.share = std::move(*t.share);
    result.share.shrinkTo(result.body.size());
  }
  finish(handle, std::move(result));
}

void WebFetcher::startChecks() {
  constexpr double kCheckMs = 250;
  if (!checks_) checks_ = emscripten_set_interval(onCheck, kCheckMs, this);
}

void WebFetcher::onCheck(void* self) { static_cast<WebFetcher*>(self)->enforceLimits(); }

void WebFetcher::enforceLimits() {
  for (auto& [done, reason] : std::exchange(refused_, {})) done({false, 0, {}, reason, {}});
  const Clock::time_point now = Clock::now();
  std::vector<std::pair<int, std::string>> over;
  for (auto& [handle, t] : inFlight_) {
    if (t.waits) continue;  // its clocks stand still
    if (std::string why = overLimit(t, now); !why.empty()) over.emplace_back(handle, why);
    else if (now - t.speedCheck >= kLowSpeedTime) {
      t.speedCheck = now;
      t.loadedAtCheck = t.body.size();
    }
  }
  for (auto& [handle, why] : over) finish(handle, {false, 0, {}, why, {}});
  if (inFlight_.empty() && refused_.empty() && checks_) {
    emscripten_clear_interval(checks_);
    checks_ = 0;
  }
}

std::string WebFetcher::overLimit(const Transfer& t, Clock::time_point now) const {
  // The browser tells no connection apart from the answer's first byte: the later bound
  // of the two holds for both.
  const auto firstByte = std::max(limits_.connect, limits_.firstByte);
  if (!t.replied && now - t.started >= firstByte) return "no reply within " + milliseconds(firstByte);
  if (limits_.total.count() > 0 && now - t.started >= limits_.total)
    return "the transfer took more than " + milliseconds(limits_.total);
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(kLowSpeedTime).count();
  if (limits_.abortWhenSlow && now - t.speedCheck >= kLowSpeedTime &&
      t.body.size() - t.loadedAtCheck < kLowSpeedBytesPerSecond * seconds)
    return "under " + std::to_string(kLowSpeedBytesPerSecond) + " bytes a second for " +
           std::to_string(seconds) + " s";
  return {};
}

void WebFetcher::finish(int handle, FetchResult result) {
  auto it = inFlight_.find(handle);
  if (it == inFlight_.end()) return;
  Done done = std::move(it->second.done);
  inFlight_.erase(it);  // a failed body gives its share back before it is told
  tc_js_abort(handle);
  done(std::move(result));
}

}  // namespace tc
