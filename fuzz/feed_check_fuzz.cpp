// Fuzzes the publisher's check over a feed as it comes from the network: besides the
// sanitizers' checks, every diagnostic must point into the feed (a line that exists, a
// column from 1) or at the whole feed, name its rule and print without control characters,
// and every
// picture it lists must stand on a line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "check/feed_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view feed(reinterpret_cast<const char*>(data), size);
  // Lines end at LF, CRLF or a lone CR: at most one line per byte, and one without an end.
  const int lines = static_cast<int>(size) + 1;
  for (const tc::Diagnostic& d : tc::checkFeed(feed)) {
    if (d.line < 0 || d.line > lines || (d.line > 0 && d.column < 1)) std::abort();
    const std::string shown = tc::formatDiagnostic("f", d);
    if (d.message.empty() || d.rule.empty() || std::any_of(shown.begin(), shown.end(), [](char c) {
          return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        }))
      std::abort();
  }
  for (const tc::FeedPicture& p : tc::feedPictures(feed))
    if (p.link.empty() || p.at.line < 1 || p.at.line > lines) std::abort();
  return 0;
}
