#include "platform/sdl/fonts.h"

#include <cmath>
#include <map>

#include "platform/budgets.h"

namespace tc {

namespace {

struct FaceChoice {
  const char* family;
  const char* style;  ///< fontconfig properties after the family
  int size;           ///< pixels
};

/// The faces by FontId. fonts-dejavu-core is on every Debian machine and covers every
/// Spanish letter and sign. font3 is the title face (line step 35), font4 the small print
/// (line step 12), the others body text (line step 20).
constexpr FaceChoice kFaces[kFontCount] = {
    {"DejaVu Sans", ":style=Book", 15},
    {"DejaVu Sans", ":style=Bold", 15},
    {"DejaVu Sans", ":style=Bold", 26},
    {"DejaVu Sans", ":style=Book", 10},
    {"DejaVu Serif", ":style=Book", 16},
};

/// A point is a pixel at 72 dots an inch: at 72 times the density, a face of n points has
/// glyphs of n times the density in pixels.
unsigned dotsPerInch(double density) { return static_cast<unsigned>(std::lround(72 * density)); }

}  // namespace

Result<std::unique_ptr<SdlFonts>> SdlFonts::open() {
  std::unique_ptr<SdlFonts> fonts(new SdlFonts);
  std::map<std::string, std::string> files;  // by pattern: two faces share each body face
  for (int i = 0; i < kFontCount; ++i) {
    const FaceChoice& c = kFaces[i];
    const std::string family = c.family, pattern = family + c.style;
    auto found = files.find(pattern);
    if (found == files.end())
      found = files.emplace(pattern, findFontFile(family, pattern)).first;
    const std::string& file = found->second;
    TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), c.size);
    TTF_Font* r = f ? TTF_OpenFont(file.c_str(), c.size) : nullptr;
    if (!r) {
      if (f) TTF_CloseFont(f);
      return Failure{std::string("font \"") + c.family + c.style + "\" for " +
                     fontName(static_cast<FontId>(i)) +
                     " is not installed (Debian package fonts-dejavu-core)"};
    }
    fonts->faces_[i] = f;
    fonts->renderFaces_[i] = r;
    fonts->files_[i] = file;
  }
  return fonts;
}

SdlFonts::~SdlFonts() {
  for (const auto& set : {faces_, renderFaces_})
    for (TTF_Font* f : set)
      if (f) TTF_CloseFont(f);
}

void SdlFonts::setDensity(double density) {
  if (density == density_) return;
  density_ = density;
  const unsigned dpi = dotsPerInch(density);
  for (int i = 0; i < kFontCount; ++i) TTF_SetFontSizeDPI(renderFaces_[i], kFaces[i].size, dpi, dpi);
}

TTF_Font* SdlFonts::openRenderFace(FontId font, double density) const {
  const int i = static_cast<int>(font);
  const unsigned dpi = dotsPerInch(density);
  return TTF_OpenFontDPI(files_[i].c_str(), kFaces[i].size, dpi, dpi);
}

double SdlFonts::width(FontId font, std::string_view line) const {
  if (line.empty()) return 0;
  auto& cache = widths_[static_cast<int>(font)];
  std::string key(line);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(face(font), key.c_str(), &w, &h) != 0) w = 0;
  if (cache.size() >= kCachedWordWidths) cache.clear();
  cache.emplace(std::move(key), w);
  return w;
}

double SdlFonts::lineHeight(FontId font) const { return TTF_FontLineSkip(face(font)); }

}  // namespace tc
