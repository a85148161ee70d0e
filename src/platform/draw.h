#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/budgets.h"
#include "platform/color.h"
#include "platform/frame_aged.h"
#include "platform/image.h"

namespace tc {

/// The five faces of the app. font3 is the largest, font4 the smallest.
enum class FontId { font1, font2, font3, font4, font5 };
inline constexpr int kFontCount = 5;
const char* fontName(FontId f);

/// Measures text in a font. The SDL fonts implement it; tests use fixed metrics.
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  /// Width in units of one line of UTF-8 text (no "#" handling here).
  virtual double width(FontId font, std::string_view line) const = 0;
  /// The step between the lines of a plain (not wrapped) text with "#" breaks.
  virtual double lineHeight(FontId font) const = 0;
};

/// One line of a laid-out text, relative to the text's top-left corner.
struct TextLine {
  std::string text;
  double dy = 0;
};

/// Splits a text into the lines it is drawn as: "#" always starts a new line; with a wrap
/// width, lines also break at blanks so that each fits, and a word wider than the wrap width
/// stands whole on a line of its own. `step` is the distance between lines.
std::vector<TextLine> layoutText(const FontMetrics& m, FontId font, std::string_view text,
                                 std::optional<double> wrap, double step);

/// Width of a text with "#" breaks: that of its widest line.
double textWidth(const FontMetrics& m, FontId font, std::string_view text);

/// The laid-out lines of a drawn text. They are shared with the canvas's memory of layouts, so
/// that a text drawn in every frame is neither laid out nor copied again in every frame.
class TextLines {
 public:
  TextLines() = default;
  explicit TextLines(std::shared_ptr<const std::vector<TextLine>> lines)
      : lines_(std::move(lines)) {}
  size_t size() const { return lines_ ? lines_->size() : 0; }
  bool empty() const { return size() == 0; }
  const TextLine& operator[](size_t i) const { return (*lines_)[i]; }
  std::vector<TextLine>::const_iterator begin() const { return all().begin(); }
  std::vector<TextLine>::const_iterator end() const { return all().end(); }
  /// The same for every op that draws the same layout, as long as any of them lives.
  const void* identity() const { return lines_.get(); }

 private:
  const std::vector<TextLine>& all() const {
    static const std::vector<TextLine> none;
    return lines_ ? *lines_ : none;
  }
  std::shared_ptr<const std::vector<TextLine>> lines_;
};

struct ImageOp {
  ImagePtr image;
  std::string element;
  int frame = 0;
  double x = 0, y = 0, w = 0, h = 0;
  double xscale = 1, yscale = 1;
  Color tint = kWhite;
  double alpha = 1;
};

/// The characters of a drawn text, shared with the canvas's memory of layouts: an op drawn
/// in every frame holds no copy of its own, and the trace reads them only when written.
class SharedText {
 public:
  SharedText() = default;
  explicit SharedText(std::shared_ptr<const std::string> s) : s_(std::move(s)) {}
  SharedText(std::string s) : s_(std::make_shared<const std::string>(std::move(s))) {}
  SharedText(const char* s) : SharedText(std::string(s)) {}
  const std::string& str() const {
    static const std::string none;
    return s_ ? *s_ : none;
  }
  operator const std::string&() const { return str(); }
  operator std::string_view() const { return str(); }
  bool operator==(std::string_view other) const { return str() == other; }

 private:
  std::shared_ptr<const std::string> s_;
};

struct TextOp {
  SharedText text;
  double x = 0, y = 0, w = 0;
  FontId font = FontId::font1;
  Color color = kWhite;
  std::optional<double> wrap, step;
  double angle = 0;  ///< degrees, counter-clockwise about (x, y)
  TextLines lines;
};

/// A text laid out: its characters, shared with the ops that draw it, and its lines.
struct TextLayout {
  std::shared_ptr<const std::string> text;
  std::shared_ptr<const std::vector<TextLine>> lines;
  double width = 0;  ///< of the widest line
  size_t bytes = 0;  ///< that it keeps
};

/// The layout of a text that an element draws in frame after frame, kept by the element
/// while its text stays the same: the canvas then draws the layout without reading the
/// characters again, however long they are. The element forgets it when its text changes.
class KeptLayout {
 public:
  void forget() { *this = {}; }

 private:
  friend class Canvas;
  TextLayout layout;
  FontId font = FontId::font1;
  double step = 0;
};

/// A one-unit horizontal line whose colour runs evenly from `from` at x0 to `to` at x1.
struct LineOp {
  double x0 = 0, x1 = 0, y = 0;
  Color from, to;
};

using DrawOp = std::variant<ImageOp, TextOp, LineOp>;

/// How a wrapped text is broken: lines fit `width` units and stand `step` units apart.
struct Wrap {
  double width = 0, step = 0;
};

/// The drawing interface elements call. It keeps the shared drawing state (font and text
/// colour, which stay in force across elements and frames) and records every call as a
/// DrawOp in content coordinates; the renderer replays the ops, the trace prints them.
class Canvas {
 public:
  explicit Canvas(const FontMetrics& metrics) : metrics_(metrics) {}

  void setFont(FontId f) { font_ = f; }
  void setColor(Color c) { color_ = c; }
  FontId font() const { return font_; }
  Color color() const { return color_; }

  /// Plain text, top-left at (x, y); "#" breaks lines at the font's line height.
  void text(double x, double y, std::string_view s);
  /// The same with the layout the element keeps for `s`: found once, and then drawn as
  /// kept, `s` unread, while the element keeps it for the current font.
  void text(double x, double y, std::string_view s, KeptLayout& kept);
  /// Wrapped text: lines broken to fit the wrap's width, its step apart.
  void textWrapped(double x, double y, std::string_view s, Wrap wrap);
  /// Wrapped text turned counter-clockwise by `angle` degrees about (x, y).
  void textRotated(double x, double y, std::string_view s, double angle, Wrap wrap);
  /// Plain text centred on the 480-unit content: x = (480 - width) / 2.
  void textCentred(double y, std::string_view s);
  /// Width of a text in the current font (widest line).
  double width(std::string_view s);

  /// An image frame at its own size times the scales; a null image draws nothing.
  void image(const ImagePtr& img, int frame, double x, double y, double xscale = 1,
             double yscale = 1, Color tint = kWhite, double alpha = 1);
  /// A one-unit gradient line from x0 to x1 at y.
  void line(double x0, double x1, double y, Color from, Color to);

  /// The name recorded with image ops: the element whose draw is running.
  void setElement(std::string name) { element_ = std::move(name); }
  /// The ops recorded since the last take.
  std::vector<DrawOp> takeOps();
  /// Ends a frame: the layouts not drawn in the last frames may be forgotten.
  void endFrame() {
    layouts_.nextFrame();
    byAddress_.nextFrame();
  }
  const FontMetrics& metrics() const { return metrics_; }

 private:
  using Layout = TextLayout;
  void addText(double x, double y, std::string_view s, std::optional<double> wrap,
               std::optional<double> step, double angle);
  void addText(double x, double y, const Layout& l, std::optional<double> wrap,
               std::optional<double> step, double angle);
  /// The layout of a text in the current font, remembered: the screens draw the same texts
  /// in every frame, and a long feed text takes long to lay out.
  const Layout& layout(std::string_view s, std::optional<double> wrap, double step);
  /// The same, found by the text's characters.
  const Layout& layoutOf(std::string_view s, std::optional<double> wrap, double step);

  const FontMetrics& metrics_;
  /// What a layout is remembered by: the text and the font, wrap and step it is laid out
  /// with. It is looked up by a view, so that finding a text drawn before copies nothing.
  struct LayoutKey {
    FontId font;
    std::optional<double> wrap;
    double step;
    std::shared_ptr<const std::string> text;
  };
  struct LayoutKeyView {
    FontId font;
    std::optional<double> wrap;
    double step;
    std::string_view text;
    LayoutKeyView(FontId f, std::optional<double> w, double st, std::string_view t)
        : font(f), wrap(w), step(st), text(t) {}
    LayoutKeyView(const LayoutKey& k) : LayoutKeyView(k.font, k.wrap, k.step, *k.text) {}
  };
  struct LayoutHash {
    using is_transparent = void;
    size_t operator()(const LayoutKeyView& k) const;
  };
  struct LayoutEqual {
    using is_transparent = void;
    bool operator()(const LayoutKeyView& a, const LayoutKeyView& b) const {
      return a.font == b.font && a.wrap == b.wrap && a.step == b.step && a.text == b.text;
    }
  };
  /// Past their memory, the layouts not drawn in the frame being drawn or the two before go.
  FrameAgedCache<LayoutKey, Layout, LayoutHash, LayoutEqual> layouts_{kLayoutBytes, 3};
  /// Where the caller's characters stood when a layout was found: an element that draws the
  /// same string in every frame finds its layout again by one compare of the characters,
  /// without hashing them (a feed text may be megabytes long).
  struct AddressKey {
    const char* data;
    size_t size;
    FontId font;
    std::optional<double> wrap;
    double step;
    bool operator==(const AddressKey&) const = default;
  };
  struct AddressHash {
    size_t operator()(const AddressKey& k) const;
  };
  FrameAgedCache<AddressKey, Layout, AddressHash> byAddress_{kLayoutBytes, 3};
  size_t peakOps_ = 0;  ///< the most ops one take has held: the ops keep that room
  FontId font_ = FontId::font1;
  Color color_ = kWhite;
  std::string element_;
  std::vector<DrawOp> ops_;
};

inline constexpr double kContentWidth = 480;
inline constexpr double kDisplayHeight = 800;

}  // namespace tc
