/*
 * Works out which heights of the scrolled content an op can touch, and how much of a frame merely
 * scrolled since another. opSpan picks the overload for the op's kind, and each overload errs on
 * the large side. scrolledRun walks two op lists in step from the front and compares place, not
 * looks, so a new tint or text does not end the run.
 */
#include "platform/sdl/tiles.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/rotated_text.h"

namespace tc {

namespace {

/// The box a picture on its way shows is 16 units high; a tile allows a unit either side for
/// rounding to whole pixels.
constexpr double kPlaceholderHeight = 16, kMargin = 1;

Span widened(double top, double bottom) { return {top - kMargin, bottom + kMargin}; }

// A negative h reaches up from y, so the top is the smaller edge: y 50 and h -10 give the span 39
// to 57, placeholder and margins included. An op without size returns before the margins could
// make its span non-empty.
Span span(const ImageOp& op, const std::array<double, kFontCount>&) {
  if (op.w == 0 || op.h == 0) return {};
  const double top = std::min(op.y, op.y + op.h);
  return widened(top, top + std::max(std::fabs(op.h), kPlaceholderHeight));
}

Span span(const LineOp& op, const std::array<double, kFontCount>&) {
  return widened(op.y, op.y + 1);
}

Span span(const TextOp& op, const std::array<double, kFontCount>& lineHeights) {
  if (op.lines.empty()) return {};
  const double lh = lineHeights[static_cast<size_t>(op.font)];
  if (op.angle != 0) {
    // Turned line by line, a line's box may stand a line's height off the text's bounds.
    const RotatedBounds b = displayedBounds(op, 0, lh);
    return widened(b.dy - lh, b.dy + b.h + lh);
  }
  const TextLine& first = op.lines[0];
  const TextLine& last = op.lines[op.lines.size() - 1];
  // Lines that step downwards have their extremes at the two ends; otherwise every dy is looked
  // at.
  if (last.dy >= first.dy) return widened(op.y + first.dy, op.y + last.dy + lh);
  double lo = first.dy, hi = first.dy;
  for (const TextLine& l : op.lines) {
    lo = std::min(lo, l.dy);
    hi = std::max(hi, l.dy);
  }
  return widened(op.y + lo, op.y + hi + lh);
}

bool samePlace(const ImageOp& a, const ImageOp& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool samePlace(const TextOp& a, const TextOp& b) {
  return a.x == b.x && a.y == b.y && a.angle == b.angle;
}
bool samePlace(const LineOp& a, const LineOp& b) { return a.x0 == b.x0 && a.y == b.y; }

}  // namespace

Span opSpan(const DrawOp& op, const std::array<double, kFontCount>& lineHeights) {
  return std::visit([&](const auto& o) { return span(o, lineHeights); }, op);
}

size_t scrolledRun(const std::vector<DrawOp>& ops, const std::vector<DrawOp>& before) {
  size_t n = 0;
  for (; n < ops.size() && n < before.size(); ++n) {
    // Must come before the std::get below, which throws when the two ops are of different kinds.
    if (ops[n].index() != before[n].index()) break;
    const bool same = std::visit(
        [&](const auto& o) { return samePlace(o, std::get<std::decay_t<decltype(o)>>(before[n])); },
        ops[n]);
    if (!same) break;
  }
  return n;
}

}  // namespace tc
