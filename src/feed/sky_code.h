#pragma once
#include <span>
#include <string_view>

namespace tc {

/// Which sky text the forecast list draws: that of list mode or that of map mode (creamapa).
enum class SkyMode { list, map };

/// One row of the sky-code table: a town's one-character sky code and what it selects.
struct SkyCode {
  std::string_view code;
  std::string_view largeIcon;  ///< beside the forecast list and on the ticker
  std::string_view smallIcon;  ///< beside the town labels of the region map
  std::string_view listText;
  std::string_view mapText;

  std::string_view text(SkyMode mode) const { return mode == SkyMode::list ? listText : mapText; }
};

/// The 16 rows, in the order the publisher's documentation lists them.
std::span<const SkyCode> skyCodes();

/// The row whose code equals the whole text, compared exactly and case-sensitively, or
/// nullptr: "T", "", " 1", "10" and "01" select nothing, and nothing is drawn for them.
const SkyCode* findSkyCode(std::string_view code);

}  // namespace tc
