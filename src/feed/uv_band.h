#pragma once
#include <optional>
#include <span>
#include <string_view>

namespace tc {

/// A UV band, 0 (lowest) to 5 (highest). It is also the frame of the UV pictures s1_64 and
/// solmaforo1. A value in no band has no band: the caller draws no UV picture for it.
using UvBand = int;

/// One band of the UV table. Bands 0 to 4 hold the whole values from `low` to `high`; band 5
/// holds every value above its `low`, whole or not.
struct UvBandRow {
  double low, high;
  bool wholeOnly;
  std::string_view label;  ///< sun-protection factor ("FPS"); every label begins with a blank
};

/// The six rows, band n at index n.
std::span<const UvBandRow> uvBands();

/// The band of a UV value, by the rows' tests in order; nothing for negative values, for
/// values up to 10 that are not whole, and for NaN.
std::optional<UvBand> uvBand(double value);

/// The protection label of a band 0 to 5.
std::string_view protectionLabel(UvBand band);

/// What the town UV texts carry after " FPS: " for a value in no band: a dash, since no
/// protection factor can be told for it.
inline constexpr std::string_view kNoBandLabel = " -";

/// The protection label of a UV value's band, or kNoBandLabel.
std::string_view protectionLabelOf(double value);

}  // namespace tc
