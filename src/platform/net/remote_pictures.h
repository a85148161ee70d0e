#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/budgets.h"
#include "platform/net/picture_budget.h"
#include "platform/net/picture_fetch.h"
#include "platform/picture_source.h"

namespace tc {

struct RemotePictureOptions {
  /// Output pixels per unit: pictures are decoded up to 480 units times this wide.
  int pixelDensity = 1;
  /// The largest picture the display can hold in one piece (the renderer's largest
  /// texture): pictures are reduced to fit.
  std::uint32_t maxPixelWidth = kMaxTextureSide, maxPixelHeight = kMaxTextureSide;
  /// The longest one picture may take to decode.
  std::chrono::milliseconds decodeTimeLimit{3000};
  /// Gets every picture that is not shown: its link and the reason. Unset: the line of
  /// refusalLine() goes to standard error.
  std::function<void(const std::string& link, const std::string& reason)> refused;
};

/// "picture LINK not shown: REASON", the link cut at 200 characters and its control
/// characters shown as "?".
std::string refusalLine(const std::string& link, const std::string& reason);

/// Fetches pictures through `fetch`, all at once, and decodes them on a small pool of
/// threads straight to the size at which the display can show them, each decode once it has
/// its share of the budget. A picture whose pixels find no room among the kept ones keeps its
/// body, when it is small, and is decoded again from it when asked.
class RemotePictures : public PictureSource {
 public:
  /// The pictures take their memory from `budget`, which outlives them and their arrivals.
  RemotePictures(RemotePictureOptions options, PictureBudget& budget,
                 std::unique_ptr<PictureFetch> fetch);
  /// Cancels the fetches and decodes still under way, at once.
  ~RemotePictures() override;
  void start(std::size_t id, const std::string& link, const ImageLoadSettings& settings) override;
  std::vector<PictureArrival> take() override;
  bool decodeAgain(std::size_t id) override;
  /// Also ends at once when SIGTERM or SIGINT has asked the run to stop (stop_signal.h).
  void waitAll() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tc
