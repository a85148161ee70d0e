#include "platform/dialog_box.h"

#include <algorithm>

namespace tc {

namespace {

constexpr double kPanelWidth = 400;
constexpr double kSlice = 24;      ///< height of the panel's top and bottom slices
constexpr double kSeam = 1;        ///< overlap of the middle slice over each end
constexpr double kPadding = 24;    ///< between the panel's edge and its text or button
constexpr double kTextGap = 20;    ///< between the text and the button
constexpr double kLineStep = 20;
constexpr double kScreenMargin = 40;
constexpr double kShadeAlpha = 0.6;
constexpr double kButtonWidth = 160, kButtonHeight = 48;

/// The text's lines, no more than `maxLines`; the last one kept ends in "…" when some are cut.
std::vector<TextLine> fittedLines(const FontMetrics& metrics, const std::string& text,
                                  size_t maxLines) {
  const double wrap = kPanelWidth - 2 * kPadding;
  std::vector<TextLine> lines = layoutText(metrics, FontId::font1, text, wrap, kLineStep);
  if (lines.size() > maxLines) {
    lines.resize(maxLines);
    if (!lines.empty()) lines.back().text += "…";
  }
  return lines;
}

}  // namespace

DialogBox layoutDialog(const FontMetrics& metrics, const Art& art, const std::string& text) {
  const double fixed = 2 * kPadding + kTextGap + kButtonHeight;
  const auto maxLines =
      static_cast<size_t>((kDisplayHeight - 2 * kScreenMargin - fixed) / kLineStep);
  const std::vector<TextLine> lines = fittedLines(metrics, text, maxLines);
  const double height = fixed + static_cast<double>(lines.size()) * kLineStep;
  const double x = (kContentWidth - kPanelWidth) / 2, y = (kDisplayHeight - height) / 2;

  Canvas canvas(metrics);
  canvas.setElement("dialogo");
  const ImagePtr shade = art.image("dialogo_sombra");
  if (shade)
    canvas.image(shade, 0, 0, 0, kContentWidth / shade->frameWidth(),
                 kDisplayHeight / shade->frameHeight(), kWhite, kShadeAlpha);
  const ImagePtr panel = art.image("dialogo");
  canvas.image(panel, 0, x, y);
  canvas.image(panel, 2, x, y + height - kSlice);
  // The middle reaches one unit into each end, so that no seam shows between the slices
  // when the window's scale puts their edges between two pixels.
  canvas.image(panel, 1, x, y + kSlice - kSeam, 1, (height - 2 * kSlice + 2 * kSeam) / kSlice);
  canvas.setFont(FontId::font1);
  canvas.setColor(kWhite);
  for (const TextLine& line : lines)
    canvas.text((kContentWidth - metrics.width(FontId::font1, line.text)) / 2,
                y + kPadding + line.dy, line.text);
  const Box button{(kContentWidth - kButtonWidth) / 2, y + height - kPadding - kButtonHeight,
                   kButtonWidth, kButtonHeight};
  canvas.image(art.image("dialogo_boton"), 0, button.x, button.y);
  return {canvas.takeOps(), button};
}

}  // namespace tc
