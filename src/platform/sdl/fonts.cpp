#include "platform/sdl/fonts.h"

#include <chrono>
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
  if (Status opened = fonts->openFaces(); !opened) return Failure{opened.error()};
  return fonts;
}

std::unique_ptr<SdlFonts> SdlFonts::openInBackground(double density) {
  std::unique_ptr<SdlFonts> fonts(new SdlFonts);
  fonts->density_ = density;
#ifdef __EMSCRIPTEN__
  // In the page each file read of another thread is handed to the page's own thread, which
  // waits for the faces before its first frame all the same: they are opened there, at once.
  fonts->opened_ = fonts->openFaces();
#else
  fonts->opening_ = std::async(std::launch::async, [f = fonts.get()] { return f->openFaces(); });
#endif
  return fonts;
}

const Status& SdlFonts::ready() const {
  std::call_once(waited_, [this] {
    if (opening_.valid()) opened_ = opening_.get();
  });
  return opened_;
}

bool SdlFonts::opening() const {
  return opening_.valid() &&
         opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

const std::string& SdlFonts::file(FontId font) const {
  (void)ready();
  return files_[static_cast<int>(font)];
}

Status SdlFonts::openFaces() {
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
    faces_[i] = f;
    renderFaces_[i] = r;
    files_[i] = file;
  }
  if (density_ != 1) sizeRenderFaces();
  return {};
}

SdlFonts::~SdlFonts() {
  (void)ready();  // an open under way ends before its faces are closed
  for (const auto& set : {faces_, renderFaces_})
    for (TTF_Font* f : set)
      if (f) TTF_CloseFont(f);
}

void SdlFonts::setDensity(double density) {
  if (density == density_ || !ready()) return;
  density_ = density;
  sizeRenderFaces();
}

void SdlFonts::sizeRenderFaces() {
  const unsigned dpi = dotsPerInch(density_);
  for (int i = 0; i < kFontCount; ++i) TTF_SetFontSizeDPI(renderFaces_[i], kFaces[i].size, dpi, dpi);
}

TTF_Font* SdlFonts::openRenderFace(FontId font, double density) const {
  if (!ready()) return nullptr;
  const int i = static_cast<int>(font);
  const unsigned dpi = dotsPerInch(density);
  return TTF_OpenFontDPI(files_[i].c_str(), kFaces[i].size, dpi, dpi);
}

double SdlFonts::width(FontId font, std::string_view line) const {
  if (line.empty() || !ready()) return 0;
  auto& cache = widths_[static_cast<int>(font)];
  std::string key(line);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(face(font), key.c_str(), &w, &h) != 0) w = 0;
  if (cache.size() >= kCachedWordWidths) cache.clear();
  cache.emplace(std::move(key), w);
  return w;
}

double SdlFonts::lineHeight(FontId font) const {
  return ready() ? TTF_FontLineSkip(face(font)) : 0;
}

}  // namespace tc
