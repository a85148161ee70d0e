#include "platform/web/fetch.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/url.h"

namespace tc {
namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned long long kLowSpeedBytesPerSecond = 1024;
constexpr auto kLowSpeedTime = std::chrono::seconds(5);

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

WebFetcher::~WebFetcher() {
  if (checks_) emscripten_clear_interval(checks_);
  // Forgotten first, so that the abort's own error callback finds nothing to call.
  std::map<emscripten_fetch_t*, Transfer> aborted = std::move(inFlight_);
  inFlight_.clear();
  for (auto& [fetch, transfer] : aborted) emscripten_fetch_close(fetch);
}

void WebFetcher::get(const std::string& url, Done done) {
  startChecks();
  if (!parseWebUrl(url)) {
    refused_.emplace_back(std::move(done), "not an http or https link");
    return;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.onsuccess = onSuccess;
  attr.onerror = onError;
  attr.onprogress = onProgress;
  attr.userData = this;
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
  if (!fetch) {
    refused_.emplace_back(std::move(done), "the browser would not start the transfer");
    return;
  }
  const Clock::time_point now = Clock::now();
  inFlight_.emplace(fetch, Transfer{url, std::move(done), now, now, 0, 0, false});
}

void WebFetcher::startChecks() {
  constexpr double kCheckMs = 250;
  if (!checks_) checks_ = emscripten_set_interval(onCheck, kCheckMs, this);
}

void WebFetcher::onCheck(void* self) { static_cast<WebFetcher*>(self)->enforceLimits(); }

void WebFetcher::enforceLimits() {
  for (auto& [done, reason] : std::exchange(refused_, {})) done({false, 0, {}, reason});
  const Clock::time_point now = Clock::now();
  std::vector<std::pair<emscripten_fetch_t*, std::string>> over;
  for (auto& [fetch, t] : inFlight_) {
    if (std::string why = overLimit(t, now); !why.empty()) over.emplace_back(fetch, why);
    else if (now - t.speedCheck >= kLowSpeedTime) {
      t.speedCheck = now;
      t.loadedAtCheck = t.loaded;
    }
  }
  for (auto& [fetch, why] : over) finish(fetch, {false, 0, {}, why});
  if (inFlight_.empty() && refused_.empty() && checks_) {
    emscripten_clear_interval(checks_);
    checks_ = 0;
  }
}

std::string WebFetcher::overLimit(const Transfer& t, Clock::time_point now) const {
  if (t.loaded > maxBytes_) return tooLargeReason(maxBytes_);
  // The browser tells no connection apart from the answer's first byte: the later bound
  // of the two holds for both.
  const auto firstByte = std::max(limits_.connect, limits_.firstByte);
  if (!t.replied && now - t.started >= firstByte) return "no reply within " + milliseconds(firstByte);
  if (limits_.total.count() > 0 && now - t.started >= limits_.total)
    return "the transfer took more than " + milliseconds(limits_.total);
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(kLowSpeedTime).count();
  if (limits_.abortWhenSlow && now - t.speedCheck >= kLowSpeedTime &&
      t.loaded - t.loadedAtCheck < kLowSpeedBytesPerSecond * seconds)
    return "under " + std::to_string(kLowSpeedBytesPerSecond) + " bytes a second for " +
           std::to_string(seconds) + " s";
  return {};
}

void WebFetcher::finish(emscripten_fetch_t* fetch, FetchResult result) {
  auto it = inFlight_.find(fetch);
  if (it == inFlight_.end()) return;  // aborted by us: already ended
  Done done = std::move(it->second.done);
  inFlight_.erase(it);
  emscripten_fetch_close(fetch);
  done(std::move(result));
}

void WebFetcher::onProgress(emscripten_fetch_t* fetch) {
  auto* self = static_cast<WebFetcher*>(fetch->userData);
  auto it = self->inFlight_.find(fetch);
  if (it == self->inFlight_.end()) return;
  it->second.replied = true;
  it->second.loaded = fetch->dataOffset + fetch->numBytes;
  // A body that announces or reaches more than the cap ends at once.
  if (fetch->totalBytes > self->maxBytes_ || it->second.loaded > self->maxBytes_)
    self->finish(fetch, {false, fetch->status, {}, tooLargeReason(self->maxBytes_)});
}

void WebFetcher::onSuccess(emscripten_fetch_t* fetch) {
  auto* self = static_cast<WebFetcher*>(fetch->userData);
  if (fetch->numBytes > self->maxBytes_) {
    self->finish(fetch, {false, fetch->status, {}, tooLargeReason(self->maxBytes_)});
    return;
  }
  self->finish(fetch, {true, fetch->status, std::string(fetch->data, fetch->numBytes), {}});
}

void WebFetcher::onError(emscripten_fetch_t* fetch) {
  auto* self = static_cast<WebFetcher*>(fetch->userData);
  auto it = self->inFlight_.find(fetch);
  if (it == self->inFlight_.end()) return;
  // A server's error page is a whole reply; status 0 is the browser's refusal.
  if (fetch->status >= 100 && fetch->status < 600 && fetch->readyState == 4) {
    onSuccess(fetch);
    return;
  }
  self->finish(fetch, {false, 0, {}, noReplyReason(it->second.url)});
}

}  // namespace tc
