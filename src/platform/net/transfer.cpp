#include "platform/net/transfer.h"

#include <cstring>
#include <mutex>

namespace tc {
namespace {

constexpr long kLowSpeedBytesPerSecond = 1024;
constexpr long kLowSpeedSeconds = 5;
constexpr long kMaxRedirects = 3;

/// Appends what arrived; returning less than given makes libcurl abort the transfer. libcurl
/// ignores its own size limit when the server sends no length, so the cap is kept here.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<BodyBuffer*>(user);
  const size_t n = size * count;
  if (n > body->limit - body->bytes.size()) {
    body->tooLarge = true;
    return 0;
  }
  body->bytes.append(data, n);
  return n;
}

/// Notes that the server has begun to answer: its status line or a header has come.
size_t noteAnswer(char*, size_t size, size_t count, void* user) {
  static_cast<BodyBuffer*>(user)->answered = true;
  return size * count;
}

/// Ends a transfer whose server has not begun to answer within its first-byte bound. libcurl
/// calls this at least once a second while the transfer runs.
int checkFirstByte(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* body = static_cast<BodyBuffer*>(user);
  if (body->answered || std::chrono::steady_clock::now() - body->started < body->firstByte)
    return 0;
  body->unanswered = true;
  return 1;
}

/// Bounds the wait for the server's first byte, when `limits` ask for it.
bool setFirstByteBound(CURL* easy, BodyBuffer* body, const TransferLimits& limits) {
  if (limits.firstByte.count() <= 0) return true;
  body->started = std::chrono::steady_clock::now();
  body->firstByte = limits.firstByte;
  return curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, noteAnswer) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_HEADERDATA, body) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, checkFirstByte) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_XFERINFODATA, body) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
}

/// The file of --ca-file; "" for the system's CAs alone. Set once, before any transfer.
std::string& caFile() {
  static std::string file;
  return file;
}

/// The schemes that a redirect may go to: never from https down to plain http, where the
/// reply could be read and changed on the way.
const char* redirectSchemes(bool https) { return https ? "https" : "http,https"; }

/// Adds the private CA of --ca-file. libcurl keeps its CA folder (the system's certificates,
/// /etc/ssl/certs on Debian) while the file takes the place of its bundle, so both are trusted.
bool setTrust(CURL* easy) {
  return caFile().empty() || curl_easy_setopt(easy, CURLOPT_CAINFO, caFile().c_str()) == CURLE_OK;
}

}  // namespace

void trustCaFile(const std::string& file) { caFile() = file; }

void initCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURL* newTransfer(const std::string& url, bool https, BodyBuffer* body,
                  const TransferLimits& limits) {
  CURL* easy = curl_easy_init();
  if (!easy) return nullptr;
  body->url = url;
  bool ok = curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, body->error) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, redirectSchemes(https)) ==
                CURLE_OK &&
            setTrust(easy) &&
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(limits.connect.count())) ==
                CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(limits.total.count())) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT,
                             limits.abortWhenSlow ? kLowSpeedBytesPerSecond : 0L) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME,
                             limits.abortWhenSlow ? kLowSpeedSeconds : 0L) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
            // Every encoding this libcurl decodes; the body cap counts the decoded bytes.
            curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, body) == CURLE_OK &&
            setFirstByteBound(easy, body, limits);
  if (!ok) {
    curl_easy_cleanup(easy);
    return nullptr;
  }
  return easy;
}

std::string transferFailure(CURL* easy, CURLcode result, const BodyBuffer& body) {
  if (body.tooLarge) return "more than " + std::to_string(body.limit >> 20) + " MiB of body";
  if (body.unanswered)
    return "no answer from the server within " + std::to_string(body.firstByte.count() / 1000) + " s";
  if (result == CURLE_OK) return {};
  std::string why = *body.error ? body.error : curl_easy_strerror(result);
  // A stalled transfer in the app's words: libcurl's name the option, not what happened.
  if (result == CURLE_OPERATION_TIMEDOUT)
    why = std::string_view(why).starts_with("Operation too slow")
              ? "the server sent less than " + std::to_string(kLowSpeedBytesPerSecond >> 10) +
                    " KiB a second for " + std::to_string(kLowSpeedSeconds) +
                    " seconds: the app stopped waiting"
              : "timed out: the server took too long, and the app stopped waiting";
  long osError = 0;
  curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osError);
  if (osError != 0) why += std::string(" (") + std::strerror(int(osError)) + ")";
  // The redirect that was refused, or the last one followed before the failure.
  char* redirect = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &redirect) != CURLE_OK || !redirect)
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &redirect);
  if (redirect && body.url != redirect) why += std::string(" (redirected to ") + redirect + ")";
  return why;
}

}  // namespace tc
