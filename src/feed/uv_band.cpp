/*
 * Finds the band of a UV value by testing the table's rows from the lowest up, then reads the
 * label from the row found. The band number doubles as the row index, so the row order must not
 * change.
 */
#include "feed/uv_band.h"

#include <array>
#include <cassert>
#include <cmath>
#include <limits>

namespace tc {

namespace {

constexpr double kAbove = std::numeric_limits<double>::infinity();

constexpr std::array<UvBandRow, 6> kUvBands{{
    {0, 0, true, " 0"},
    {1, 2, true, " 15"},
    {3, 5, true, " 25"},
    {6, 7, true, " 30"},
    {8, 10, true, " 50+"},
    {10, kAbove, false, " 70+"},
}};

bool holds(const UvBandRow& row, double v) {
  // NaN fails the first comparison, since it equals nothing, and 2.5 fails it because its floor is
  // 2.
  if (row.wholeOnly) return v == std::floor(v) && v >= row.low && v <= row.high;
  // The limit itself is excluded: 10 belongs to band 4, 10.5 to band 5.
  return v > row.low;
}

}  // namespace

std::span<const UvBandRow> uvBands() { return kUvBands; }

std::optional<UvBand> uvBand(double value) {
  for (UvBand band = 0; band < static_cast<UvBand>(kUvBands.size()); ++band)
    if (holds(kUvBands[band], value)) return band;
  return std::nullopt;
}

std::string_view protectionLabel(UvBand band) {
  assert(band >= 0 && band < static_cast<UvBand>(kUvBands.size()) && "UV band out of range");
  return kUvBands[band].label;
}

std::string_view protectionLabelOf(double value) {
  std::optional<UvBand> band = uvBand(value);
  return band ? protectionLabel(*band) : kNoBandLabel;
}

}  // namespace tc
