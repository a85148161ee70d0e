/*
 * Turns drawing calls into recorded ops, with text laid out once and then shared. A text call
 * looks for its layout first by the address of the caller's characters, then by the characters
 * themselves, and only when both miss does it split at "#", wrap and measure. The op then takes
 * shared pointers to the layout, along with the font and colour in force at the call, so set those
 * first. Ops pile up in drawing order until takeOps hands them over.
 */
#include "platform/draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>


namespace tc {

// The buffer holds exactly "#", six digits and the terminating zero; kGreen gives "#008000".
std::string toHex(Color c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
  return buf;
}

// The names stand in the order of FontId, whose value is the index.
const char* fontName(FontId f) {
  static const char* const names[kFontCount] = {"font1", "font2", "font3", "font4", "font5"};
  return names[static_cast<int>(f)];
}

namespace {

// Empty parts are kept: "a##b" gives "a", "" and "b", and an empty text gives one empty part. The
// parts point into `s`, which must outlive them.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

/// Greedy wrap of one paragraph at blanks. Widths are summed from word widths so that the
/// metrics only ever see words, which they can cache. Leading blanks stay on the first line.
void wrapParagraph(const FontMetrics& m, FontId font, std::string_view para, double wrap,
                   std::vector<std::string>& out) {
  const double blank = m.width(font, " ");
  std::string line;
  double lineWidth = 0;
  bool hasInk = false;  // the line holds more than blanks
  bool firstWord = true;
  for (std::string_view word : split(para, ' ')) {
    const double w = m.width(font, word);
    // With a wrap of 100 and blanks of 5, words of 60 and 30 share a line (95), and a next word of
    // 20 would make 120, so it starts a new one. The blank at the break is dropped. Without
    // hasInk, a too wide first word would leave an empty line above it.
    if (hasInk && !word.empty() && lineWidth + blank + w > wrap) {
      out.push_back(std::move(line));
      line.assign(word);
      lineWidth = w;
      continue;
    }
    if (!firstWord) {
      line += ' ';
      lineWidth += blank;
    }
    firstWord = false;
    line.append(word);
    lineWidth += w;
    hasInk = hasInk || !word.empty();
  }
  // An empty paragraph also adds its one empty line, so "##" leaves a gap.
  out.push_back(std::move(line));
}

}  // namespace

std::vector<TextLine> layoutText(const FontMetrics& m, FontId font, std::string_view text,
                                 std::optional<double> wrap, double step) {
  std::vector<std::string> lines;
  for (std::string_view para : split(text, '#')) {
    if (wrap)
      wrapParagraph(m, font, para, *wrap, lines);
    else
      lines.emplace_back(para);
  }
  std::vector<TextLine> out;
  out.reserve(lines.size());
  // The index runs on across paragraphs: at a step of 20, the lines stand at 0, 20, 40.
  for (size_t i = 0; i < lines.size(); ++i)
    out.push_back({std::move(lines[i]), step * static_cast<double>(i)});
  return out;
}

double textWidth(const FontMetrics& m, FontId font, std::string_view text) {
  double w = 0;
  for (std::string_view line : split(text, '#')) w = std::max(w, m.width(font, line));
  return w;
}

size_t Canvas::LayoutHash::operator()(const LayoutKeyView& k) const {
  size_t h = std::hash<std::string_view>()(k.text);
  // No wrap hashes as -1; a real wrap of -1 would only collide, since equality compares the
  // optionals themselves.
  for (double v : {static_cast<double>(k.font), k.wrap.value_or(-1), k.step})
    h = h * 31 + std::hash<double>()(v);
  return h;
}

size_t Canvas::AddressHash::operator()(const AddressKey& k) const {
  size_t h = std::hash<const void*>()(k.data);
  for (double v : {static_cast<double>(k.size), static_cast<double>(k.font), k.wrap.value_or(-1),
                   k.step})
    h = h * 31 + std::hash<double>()(v);
  return h;
}

const Canvas::Layout& Canvas::layout(std::string_view s, std::optional<double> wrap,
                                     double step) {
  const AddressKey at{s.data(), s.size(), font_, wrap, step};
  // The characters at that address may have changed since: they are compared.
  if (const Layout* seen = byAddress_.find(at); seen && *seen->text == s) return *seen;
  const Layout& l = layoutOf(s, wrap, step);
  return byAddress_.add(at, l, l.bytes + sizeof(AddressKey) + sizeof(Layout));
}

const Canvas::Layout& Canvas::layoutOf(std::string_view s, std::optional<double> wrap,
                                       double step) {
  if (const Layout* found = layouts_.find(LayoutKeyView(font_, wrap, step, s))) return *found;
  auto lines = std::make_shared<std::vector<TextLine>>(layoutText(metrics_, font_, s, wrap, step));
  Layout l;
  for (const TextLine& line : *lines) l.width = std::max(l.width, metrics_.width(font_, line.text));
  // The characters count twice, once in the whole text and once in the lines. This reads `lines`
  // before the next statement moves it away.
  l.bytes = 2 * s.size() + lines->size() * sizeof(TextLine);
  l.lines = std::move(lines);
  l.text = std::make_shared<const std::string>(s);
  // The key shares the layout's own copy of the text, not the caller's characters, and must take
  // it before `l` is moved.
  LayoutKey key{font_, wrap, step, l.text};
  const size_t bytes = l.bytes;
  return layouts_.add(std::move(key), std::move(l), bytes);
}

void Canvas::addText(double x, double y, std::string_view s, std::optional<double> wrap,
                     std::optional<double> step, double angle) {
  // A missing step is laid out at the font's line height, but the op still records it as missing.
  addText(x, y, layout(s, wrap, step ? *step : metrics_.lineHeight(font_)), wrap, step, angle);
}

void Canvas::addText(double x, double y, const Layout& l, std::optional<double> wrap,
                     std::optional<double> step, double angle) {
  TextOp op;
  op.text = SharedText(l.text);
  op.x = x;
  op.y = y;
  op.w = l.width;
  op.font = font_;
  op.color = color_;
  op.wrap = wrap;
  op.step = step;
  op.angle = angle;
  op.lines = TextLines(l.lines);
  ops_.emplace_back(std::move(op));
}

void Canvas::text(double x, double y, std::string_view s) {
  addText(x, y, s, std::nullopt, std::nullopt, 0);
}

void Canvas::text(double x, double y, std::string_view s, KeptLayout& kept) {
  const double step = metrics_.lineHeight(font_);
  // Null lines mean nothing is kept yet or it was forgotten. A changed `s` is not noticed here, so
  // the caller must call forget() first.
  if (!kept.layout.lines || kept.font != font_ || kept.step != step) {
    kept.layout = layout(s, std::nullopt, step);
    kept.font = font_;
    kept.step = step;
  }
  addText(x, y, kept.layout, std::nullopt, std::nullopt, 0);
}

void Canvas::textWrapped(double x, double y, std::string_view s, Wrap wrap) {
  addText(x, y, s, wrap.width, wrap.step, 0);
}

void Canvas::textRotated(double x, double y, std::string_view s, double angle, Wrap wrap) {
  addText(x, y, s, wrap.width, wrap.step, angle);
}

void Canvas::textCentred(double y, std::string_view s) {
  // A width of 200 gives x = 140; a text wider than the content starts at a negative x. Measuring
  // leaves the layout remembered for the drawing that follows.
  text((kContentWidth - width(s)) / 2, y, s);
}

double Canvas::width(std::string_view s) {
  return layout(s, std::nullopt, metrics_.lineHeight(font_)).width;
}

void Canvas::image(const ImagePtr& img, int frame, double x, double y, double xscale,
                   double yscale, Color tint, double alpha) {
  if (!img) return;
  ImageOp op;
  op.image = img;
  op.element = element_;
  op.frame = frame;
  op.x = x;
  op.y = y;
  op.xscale = xscale;
  op.yscale = yscale;
  op.w = img->frameWidth() * xscale;
  op.h = img->frameHeight() * yscale;
  op.tint = tint;
  op.alpha = alpha;
  ops_.emplace_back(std::move(op));
}

void Canvas::line(double x0, double x1, double y, Color from, Color to) {
  ops_.emplace_back(LineOp{x0, x1, y, from, to});
}

std::vector<DrawOp> Canvas::takeOps() {
  peakOps_ = std::max(peakOps_, ops_.size());
  std::vector<DrawOp> out;
  out.swap(ops_);
  // The swap gave the old storage away, so room for the largest take so far is reserved to spare
  // the next frame repeated growth.
  ops_.reserve(peakOps_);
  return out;
}

}  // namespace tc
