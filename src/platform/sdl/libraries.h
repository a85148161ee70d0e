#pragma once
#include <string>

namespace tc {

/// Where SDL's video goes: a window on the display, or nowhere (headless).
enum class SdlVideo { window, headless };

/// SDL and SDL_ttf for the length of the run (SDL_image's SVG reader is opened when first
/// used, see svg_reader.h). Headless, SDL's dummy video driver
/// is chosen, so that no display is needed.
class SdlLibraries {
 public:
  explicit SdlLibraries(SdlVideo video);
  ~SdlLibraries();
  SdlLibraries(const SdlLibraries&) = delete;
  SdlLibraries& operator=(const SdlLibraries&) = delete;

  bool ok() const { return ok_; }
  /// SDL's own words for the last failure.
  static std::string error();

 private:
  bool ok_ = false;
};

/// The folder that holds the running binary; "" when it cannot be told.
std::string executableFolder();

/// Whether a window could be shown: a display is named, or the user chose a video driver.
bool displayAvailable();

}  // namespace tc
