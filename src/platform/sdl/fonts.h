#pragma once
#include <SDL_ttf.h>

#include <array>
#include <future>
#include <memory>
#include <mutex>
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
  /// Opens the five faces at `density` on a thread of their own, since looking them up takes
  /// longer than the start's first frame, which draws no text. Every call below except
  /// density() waits for the open first; after a failed one, widths and heights are 0 and the
  /// faces null, so the caller asks ready() before it draws text. Needs TTF_Init().
  static std::unique_ptr<SdlFonts> openInBackground(double density);
  ~SdlFonts() override;

  /// Waits for an open in the background: its failure names the face that is missing.
  const Status& ready() const;
  /// Whether an open in the background is still under way.
  bool opening() const;
  /// The file the face was opened from.
  const std::string& file(FontId font) const;

  double width(FontId font, std::string_view line) const override;
  double lineHeight(FontId font) const override;
  TTF_Font* face(FontId font) const { return ready() ? faces_[static_cast<int>(font)] : nullptr; }
  /// The face at the pixel density set last: its glyphs are density times their size in units.
  TTF_Font* renderFace(FontId font) const {
    return ready() ? renderFaces_[static_cast<int>(font)] : nullptr;
  }
  /// A face of its own like renderFace(font) at `density` pixels a unit, for another thread
  /// to draw with; null when it cannot be opened. The caller closes it, and opens and closes
  /// faces on one thread only: FreeType opens and closes faces one at a time.
  TTF_Font* openRenderFace(FontId font, double density) const;
  /// Pixels per unit that renderFace() rasterises at.
  void setDensity(double density);
  double density() const { return density_; }

 private:
  SdlFonts() = default;
  Status openFaces();
  /// The render faces at density_ pixels a unit.
  void sizeRenderFaces();

  mutable std::future<Status> opening_;  ///< of an open in the background, until ready()
  mutable std::once_flag waited_;
  mutable Status opened_;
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
