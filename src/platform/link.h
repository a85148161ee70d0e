#pragma once
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tc {

/// The form in which a link from the feed may be handed to the system's browser, or nothing:
/// the link as webLink cleans it, at most 2 KiB long. Anything else (empty links,
/// javascript:, file:, custom schemes) is refused, because the browser opener would hand local
/// files and other schemes to other programs.
std::optional<std::string> safeBrowserLink(std::string_view text);

/// The links opened since the button went down. A hold on a link icon asks for its link in
/// every frame; a browser started for each would open a tab per frame.
class HeldLinks {
 public:
  /// The button went down: every link is new again.
  void newHold() { opened_.clear(); }
  /// Whether `url` is asked for the first time in this hold; it counts as asked from now on.
  bool firstInHold(const std::string& url) { return opened_.insert(url).second; }

 private:
  std::set<std::string> opened_;
};

}  // namespace tc
