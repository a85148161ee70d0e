/*
 * Turns a window's place into a short INI text and back, and tests it against a usable area. A
 * missing file or one bad value yields no place at all. Loading does not test the fit, so callers
 * check that separately.
 */
#include "platform/window_place.h"

#include <cmath>

#include "platform/ini.h"
#include "platform/settings.h"
#include "platform/storage.h"
#include "platform/window_size.h"

namespace tc {

namespace {

constexpr const char* kSection = "window";
// In the order of WindowPlace's fields: parsing and writing both go by index.
constexpr const char* kKeys[] = {"x", "y", "width", "height"};

}  // namespace

std::filesystem::path windowPlaceFile() { return settingsFile().parent_path() / "window.ini"; }

std::optional<WindowPlace> parseWindowPlace(std::string_view text) {
  IniReader reader;
  reader.load(text);
  int values[4] = {};
  for (int i = 0; i < 4; ++i) {
    const double v = reader.number(kSection, kKeys[i], NAN);
    // A missing key comes back as NAN and fails here, as does 12.5; the bound keeps the cast
    // within int.
    if (!std::isfinite(v) || v != std::trunc(v) || std::fabs(v) > 1e6) return std::nullopt;
    values[i] = static_cast<int>(v);
  }
  return WindowPlace{values[0], values[1], values[2], values[3]};
}

std::string windowPlaceText(const WindowPlace& p) {
  const int values[4] = {p.x, p.y, p.w, p.h};
  std::string out = std::string("[") + kSection + "]\n";
  for (int i = 0; i < 4; ++i) out += std::string(kKeys[i]) + "=" + std::to_string(values[i]) + "\n";
  return out;
}

bool placeFits(const WindowPlace& p, const WindowPlace& usable, int frameW, int frameH) {
  // Edges may touch: with usable x 0, width 1920 and frameW 10, a 1000 wide window passes at x 910
  // but not 911.
  return p.w >= kMinWindow.w && p.h >= kMinWindow.h && p.x >= usable.x && p.y >= usable.y &&
         p.x + p.w + frameW <= usable.x + usable.w && p.y + p.h + frameH <= usable.y + usable.h;
}

std::optional<WindowPlace> rememberedWindowPlace() {
  const Result<std::string> text = readTextFile(windowPlaceFile());
  return text ? parseWindowPlace(*text) : std::nullopt;
}

bool rememberWindowPlace(const WindowPlace& place) {
  FileStorage folder(windowPlaceFile().parent_path());
  return folder.writeText(windowPlaceFile().filename().string(), windowPlaceText(place)).ok();
}

}  // namespace tc
