#pragma once
// Drives clima_hoy and Solmaforo through the real runtime with the recording canvas.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "screens/weather/clima_hoy.h"
#include "screens/weather/solmaforo.h"
#include "support/harness.h"

namespace tc::test {

/// One image as drawn: its name, frame, top-left corner and the element that drew it.
struct Drawn {
  std::string name;
  int frame;
  double x, y;
  std::string element;
  friend bool operator==(const Drawn&, const Drawn&) = default;
  friend void PrintTo(const Drawn& d, std::ostream* os) {
    *os << d.name << "[" << d.frame << "]@(" << d.x << ", " << d.y << ") by " << d.element;
  }
};

/// The weather art of the manifests; any other app image (the footer ornament h5, whose art
/// lives elsewhere) as a 10 x 10 stand-in of that name, so that these tests see it drawn.
class WeatherArt : public Art {
 public:
  ImagePtr image(const std::string& name) const override {
    if (ImagePtr img = manifests_.image(name)) return img;
    auto& other = others_[name];
    if (!other) other = std::make_shared<FakeImage>(name, 10, 10);
    return other;
  }
  bool has(const std::string&) const override { return true; }

 private:
  ManifestArt manifests_;
  mutable std::map<std::string, ImagePtr> others_;
};

/// Town k named "Pueblo k", "2k °C", code "1", UV text "UV k", protection "FPS k".
inline void fillTowns(ContentModel& m) {
  for (int k = 1; k <= ContentModel::kTowns; ++k) {
    m.arrayclima[5 * k - 4] = "Pueblo " + std::to_string(k);
    m.arrayclima[5 * k - 3] = std::to_string(2 * k) + " °C";
    m.arrayclima[5 * k - 2] = "1";
    m.arrayclima[5 * k - 1] = "UV " + std::to_string(k);
    m.arrayclima[5 * k] = "FPS " + std::to_string(k);
  }
}

struct WeatherRig {
  Harness h;
  WeatherArt art;
  AppRig& rig = h.rig;
  ContentModel& model = rig.state.model;
  std::unique_ptr<App>& app = h.app;

  WeatherRig() {
    fillTowns(model);
    model.estado = "Tarvik";
    model.nick = "Norte";
    model.sol = 7;
    model.arraycli[0] = {"Clima de hoy", "http://127.0.0.1/c1.png", 100};
    rig.state.bank.handles["c1"] = std::make_shared<FakeImage>("c1", 460, 300);
    h.art = &art;
  }

  /// Enters `screen` and returns the ops of its first frame.
  std::vector<DrawOp> show(const std::string& screen) {
    h.start(
        {screenOf("clima_hoy",
                  [this](App&) { return std::vector<Element>{makeTxclimaCostructor(rig.state)}; }),
         screenOf("Solmaforo",
                  [this](App&) { return std::vector<Element>{makeCreasolmaforo(rig.state)}; })},
        screen);
    return h.step().ops;
  }
};

/// The images named `name`, in drawing order.
inline std::vector<Drawn> images(const std::vector<DrawOp>& ops, const std::string& name) {
  std::vector<Drawn> out;
  for (const ImageOp& op : ofKind<ImageOp>(ops))
    if (op.image->name() == name) out.push_back({name, op.frame, op.x, op.y, op.element});
  return out;
}

/// Every image in drawing order.
inline std::vector<Drawn> allImages(const std::vector<DrawOp>& ops) {
  std::vector<Drawn> out;
  for (const ImageOp& op : ofKind<ImageOp>(ops))
    out.push_back({op.image->name(), op.frame, op.x, op.y, op.element});
  return out;
}

/// The text drawn with its top-left corner at (x, y), if any.
inline std::optional<TextOp> textAt(const std::vector<DrawOp>& ops, double x, double y) {
  for (const TextOp& op : ofKind<TextOp>(ops))
    if (op.x == x && op.y == y) return op;
  return std::nullopt;
}

/// Checks that a plain (not wrapped) text in white font2 reads `want` at (x, y).
inline void expectPlainWhiteText(const std::vector<DrawOp>& ops, double x, double y,
                                 const std::string& want) {
  const auto t = textAt(ops, x, y);
  ASSERT_TRUE(t) << "no text at (" << x << ", " << y << "), expected " << want;
  EXPECT_EQ(t->text, want);
  EXPECT_EQ(t->font, FontId::font2);
  EXPECT_EQ(t->color, kWhite);
  EXPECT_FALSE(t->wrap);
}

/// The first text op whose text is `text`.
inline std::optional<TextOp> textOp(const std::vector<DrawOp>& ops, const std::string& text) {
  for (const TextOp& op : ofKind<TextOp>(ops))
    if (op.text == text) return op;
  return std::nullopt;
}

/// The y of every line op, in order.
inline std::vector<double> lineYs(const std::vector<DrawOp>& ops) {
  std::vector<double> out;
  for (const LineOp& op : ofKind<LineOp>(ops)) out.push_back(op.y);
  return out;
}

/// Every op of a frame, described, in drawing order, without the image sizes and the text
/// line layouts, which come from the art and the metrics: the weather tables give what is
/// drawn where, with frames, fonts and colours.
inline std::vector<std::string> sequence(std::vector<DrawOp> ops) {
  for (DrawOp& op : ops) {
    if (auto* i = std::get_if<ImageOp>(&op)) i->w = i->h = 0;
    if (auto* t = std::get_if<TextOp>(&op)) t->lines = {};
  }
  return describe(ops);
}

/// The same descriptions, built from what a screen is meant to draw.
inline std::string image(const std::string& name, int frame, double x, double y) {
  ImageOp op;
  op.image = std::make_shared<FakeImage>(name, 1, 1);
  op.frame = frame;
  op.x = x;
  op.y = y;
  return describe(op);
}
inline std::string text(FontId font, Color color, const std::string& s, double x, double y,
                        std::optional<double> wrap = std::nullopt, double step = 0) {
  TextOp op;
  op.text = s;
  op.font = font;
  op.color = color;
  op.x = x;
  op.y = y;
  op.wrap = wrap;
  if (wrap) op.step = step;
  return describe(op);
}
/// A plain text centred by its width in the test metrics (10 units a character).
inline std::string centred(FontId font, Color color, const std::string& s, double y) {
  return text(font, color, s, (480 - FixedMetrics().width(font, s)) / 2, y);
}
inline std::string separator(double y) { return describe(LineOp{0, 480, y, kLime, kGreen}); }

}  // namespace tc::test
