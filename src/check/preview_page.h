#pragma once
#include <string>
#include <vector>

#include "check/diagnostic.h"

namespace tc {

/// One part of a preview: a screen, or another view of the feed on one (the notice, each
/// town of the ticker, each advert of the rotation, the other mode of today's weather).
struct PreviewScreen {
  std::string name;   ///< the screen whose diagnostics stand beside it; "" for none
  std::string title;  ///< what a person calls it ("Noticias", "Clima de hoy")
  std::vector<std::string> pictures;  ///< file names beside the page
  size_t number = 0;                  ///< its place in the page, counted from 1
};

/// A picture of the feed that the app will not show, and where it would have shown.
struct PictureNotShown {
  std::string screen;  ///< "" for every screen (the banners)
  std::string key;     ///< "[SAT] link3"
  std::string link, reason;
};

/// The preview's index.html: the screens side by side in the screen order, each with its
/// title, its pictures one below the other, the pictures of the feed that it will not show
/// (`unshown`: link, key and reason) and its diagnostics; the pictures and
/// diagnostics that concern every screen or none above them. `feed` names the previewed feed
/// in the diagnostics. Opened with "#vigilar" after its address, the page loads itself again
/// every two seconds, to follow a preview that is made again. Every text from the feed is
/// escaped.
std::string previewPage(const std::vector<PreviewScreen>& screens,
                        const std::vector<Diagnostic>& diagnostics,
                        const std::vector<PictureNotShown>& unshown, const std::string& feed);

}  // namespace tc
