#pragma once
#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "platform/budgets.h"

namespace tc {

/// What one transfer gathers as it runs: the body as it arrives, cut off at `limit` bytes,
/// and what a line on standard error needs when the transfer fails.
struct BodyBuffer {
  std::string bytes;
  bool tooLarge = false;
  std::size_t limit = kMaxBodyBytes;
  std::string url;                   ///< as asked for
  char error[CURL_ERROR_SIZE] = {};  ///< libcurl's own words on a failure
  /// With a first-byte bound: when the transfer started, whether the server has begun to
  /// answer, and whether the bound ended the transfer.
  std::chrono::steady_clock::time_point started;
  std::chrono::milliseconds firstByte{0};
  bool answered = false;
  bool unanswered = false;
};

/// How long a transfer may take. The defaults end a dead server quickly; a transfer with
/// deadlines of its own (the feed, which may come slowly over a phone's network) turns the
/// low-speed abort off and bounds the wait for the server's answer and the whole transfer
/// instead.
struct TransferLimits {
  std::chrono::milliseconds connect{5000};
  bool abortWhenSlow = true;               ///< under 1 KiB/s for 5 s, from the start
  std::chrono::milliseconds firstByte{0};  ///< from the start to the answer's first byte; 0: no bound
  std::chrono::milliseconds total{0};      ///< the whole transfer; 0: no bound
};

/// Makes libcurl ready for use; safe to call from any thread, any number of times.
void initCurl();

/// Trusts the CA certificates of the PEM file `file` besides the system's, for every
/// transfer made after this call (--ca-file). Call it before the first transfer starts.
void trustCaFile(const std::string& file);

/// A GET of `url` into `body` with the rules every download of the app keeps: http and https
/// only (also after a redirect; an https transfer, `https` true, is never redirected to plain
/// http), peer and host checked against the system's CAs and those of trustCaFile, at most 3
/// redirects, a connect timeout, an abort when the server stalls (as `limits` say), compressed
/// replies accepted and decoded with the body cap on the decoded bytes (so a compression bomb
/// ends at the cap), and no other headers of the app's own. Null when libcurl cannot make a
/// handle.
CURL* newTransfer(const std::string& url, bool https, BodyBuffer* body,
                  const TransferLimits& limits = {});

/// Why a finished transfer did not deliver its whole body (refused, timed out, TLS, too
/// large, cut off), in libcurl's and the system's words; "" when it did. Call it before
/// `easy` is cleaned up.
std::string transferFailure(CURL* easy, CURLcode result, const BodyBuffer& body);

}  // namespace tc
