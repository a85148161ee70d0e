// Fuzzes the news magazine's line markup: the input is split at newlines into the 110 lines
// and drawn onto a recording canvas with fixed metrics, twice, as two frames are.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "feed/content_model.h"
#include "feed/image_bank.h"
#include "screens/publications/line_markup.h"

namespace {

class FixedMetrics : public tc::FontMetrics {
 public:
  // The width is 7 per byte, not per character: "abc" is 21 wide, and a letter of two UTF-8 bytes
  // counts as 14.
  double width(tc::FontId, std::string_view s) const override { return 7.0 * s.size(); }
  double lineHeight(tc::FontId) const override { return 20; }
};

class Picture : public tc::Image {
 public:
  explicit Picture(std::string name) : name_(std::move(name)) {}
  const std::string& name() const override { return name_; }
  int frames() const override { return 1; }
  int frameWidth() const override { return 100; }
  int frameHeight() const override { return 50; }

 private:
  std::string name_;
};

// Answers every name with a picture of that name, so a lookup in the art here never comes back
// empty.
class AnyArt : public tc::Art {
 public:
  tc::ImagePtr image(const std::string& name) const override {
    return std::make_shared<Picture>(name);
  }
  bool has(const std::string&) const override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FixedMetrics metrics;
  static const tc::MarkupArt art = tc::markupArt(AnyArt());
  // Built on the first input and kept for the later ones; only these eight names get a handle.
  static tc::ImageBank bank = [] {
    tc::ImageBank b;
    for (const char* name : {"s1", "n1", "n5", "c2", "p3", "t1", "d4", "i5"})
      b.handles[name] = std::make_shared<Picture>(name);
    return b;
  }();
  tc::ContentModel model;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (int n = 1; n <= tc::ContentModel::kNewsLines && !rest.empty(); ++n) {
    const size_t end = rest.find('\n');
    model.arraynoticia[n] = std::string(rest.substr(0, end));
    // With no newline left, the line above took the whole rest, so the rest becomes empty and ends
    // the loop. On npos, end + 1 would wrap to 0 and repeat the same text.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  tc::Canvas canvas(metrics);
  for (int frame = 0; frame < 2; ++frame) {
    tc::drawNewsLines(canvas, model, bank, art);
    canvas.takeOps();
  }
  return 0;
}
