#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "check/diagnostic.h"
#include "platform/draw.h"

namespace tc {

/// Reads `bytes` with the app's own INI reader and feed parse, as the app reads a reply body,
/// and reports what the app will make of it that the publisher probably did not mean: keys it
/// never reads, values it reads as 0 or cannot use, codes that select nothing, links it
/// refuses, news lines whose markup eats text, lines it decodes differently. With `fonts`,
/// the app's fonts, also news text that its wrapping runs into the next line or out of
/// sight. In line order.
std::vector<Diagnostic> checkFeed(std::string_view bytes, const FontMetrics* fonts = nullptr);

/// A picture link of a feed that the app's loader takes, and the key it stands at.
struct FeedPicture {
  std::string link;
  std::string name;  ///< the bank image it loads into ("ban1", "s3")
  Diagnostic at;     ///< line, column and screen of the link; no message yet
  std::string key;   ///< "[SAT] link3"
};
/// The feed's picture links that the loader will try, in the order the app loads them.
std::vector<FeedPicture> feedPictures(std::string_view bytes);

/// The error that a picture link leads to no picture the app shows, and why.
Diagnostic pictureNotShown(const FeedPicture& picture, const std::string& reason);

}  // namespace tc
