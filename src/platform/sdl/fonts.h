#pragma once
#include <SDL_ttf.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/draw.h"
#include "platform/result.h"

namespace tc {

/// The app's five faces, found on the system through fontconfig and opened with SDL_ttf.
/// Widths are cached per word, since wrapping measures the same words every frame. Text is
/// measured and laid out in units with face(), and rasterised with renderFace(), the same
/// face at the output's pixel density, so that it stays sharp on a large or dense display.
class SdlFonts : public FontMetrics {
 public:
  /// Opens the five faces; the failure names the face that is missing. Needs TTF_Init().
  static Result<std::unique_ptr<SdlFonts>> open();
  ~SdlFonts() override;

  double width(FontId font, std::string_view line) const override;
  double lineHeight(FontId font) const override;
  TTF_Font* face(FontId font) const { return faces_[static_cast<int>(font)]; }
  /// The face at the pixel density set last: its glyphs are density times their size in units.
  TTF_Font* renderFace(FontId font) const { return renderFaces_[static_cast<int>(font)]; }
  /// A face of its own like renderFace(font) at `density` pixels a unit, for another thread
  /// to draw with; null when it cannot be opened. The caller closes it, and opens and closes
  /// faces on one thread only: FreeType opens and closes faces one at a time.
  TTF_Font* openRenderFace(FontId font, double density) const;
  /// Pixels per unit that renderFace() rasterises at.
  void setDensity(double density);
  double density() const { return density_; }

 private:
  SdlFonts() = default;
  std::array<TTF_Font*, kFontCount> faces_{}, renderFaces_{};
  std::array<std::string, kFontCount> files_;
  double density_ = 1;
  mutable std::array<std::unordered_map<std::string, int>, kFontCount> widths_;
};

/// The file of an installed font whose family is `family` (fontconfig pattern `pattern`),
/// or "" when no such family is installed: fontconfig falls back to another family rather
/// than fail, so the family it returns is checked.
std::string findFontFile(const std::string& family, const std::string& pattern);

}  // namespace tc
