#pragma once
#include <string>
#include <vector>

#include "check/diagnostic.h"

namespace tc {

/// One screen of a preview: its name and its pictures, top of the content first.
struct PreviewScreen {
  std::string name;
  std::vector<std::string> pictures;  ///< file names beside the page
};

/// The preview's index.html: the screens side by side in the screen order, each with its name,
/// its pictures one below the other and the diagnostics that concern it; the diagnostics that
/// concern every screen or none above them. `feed` names the previewed feed in the
/// diagnostics. Every text from the feed is escaped.
std::string previewPage(const std::vector<PreviewScreen>& screens,
                        const std::vector<Diagnostic>& diagnostics, const std::string& feed);

}  // namespace tc
