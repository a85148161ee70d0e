#include "platform/sdl/art.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/sdl/svg_reader.h"

namespace tc {

namespace {

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

void drawLabel(SDL_Surface* strip, const ArtEntry& entry, const SdlFonts& fonts) {
  const ArtLabel& label = *entry.label;
  TTF_Font* face = fonts.renderFace(label.font);
  if (!face) return;  // fonts that could not be opened: the run ends after this frame
  const double density = fonts.density();
  const int frameWidth = strip->w / entry.frames;
  for (const TextLine& line :
       layoutText(fonts, label.font, label.text, std::nullopt, fonts.lineHeight(label.font))) {
    if (line.text.empty()) continue;
    SDL_Surface* text = TTF_RenderUTF8_Blended(
        face, line.text.c_str(), {label.color.r, label.color.g, label.color.b, 255});
    if (!text) continue;
    for (int k = 0; k < entry.frames; ++k) {
      SDL_Rect dst{static_cast<int>(label.x * density) + k * frameWidth,
                   static_cast<int>((label.y + line.dy) * density), text->w, text->h};
      SDL_BlitSurface(text, nullptr, strip, &dst);
    }
    SDL_FreeSurface(text);
  }
}

/// The rasterised strip of one entry, handed from the rasterising thread to the image.
struct ArtRaster {
  bool claimed = false;  ///< under SdlArt::Queue::mutex, like the three below until done
  bool done = false;
  bool built = false;
  SDL_Surface* strip = nullptr;  ///< until the image has made its texture of it
  std::string svg;               ///< the source, read at start
  double density = 1;            ///< pixels a unit of the strip
  std::string labelFont;         ///< the font file of the label drawn into the strip; "" if none
  ~ArtRaster() {
    if (strip) SDL_FreeSurface(strip);  // never drawn
  }
};

struct ArtRasters::Work {
  std::vector<ArtEntry> entries;
  double density = 1;
  std::vector<std::shared_ptr<ArtRaster>> rasters;
  std::function<void(const std::string&)> report;
  std::mutex mutex;
  std::condition_variable changed;
  size_t next = 0;  ///< the next entry in manifest order
  bool released = false;  ///< whether the entries after the first may be rasterised
  bool stopping = false;  ///< the art has gone: nothing more is rasterised or reported
  bool readerFailureTold = false;  ///< that the SVG reader cannot be opened
};

ArtImage::ArtImage(const ArtEntry& entry, std::shared_ptr<ArtRaster> raster,
                   const SdlFonts& fonts, SDL_Renderer* renderer)
    : entry_(entry), raster_(std::move(raster)), fonts_(fonts), renderer_(renderer) {}

ArtImage::~ArtImage() {
  if (texture_) SDL_DestroyTexture(texture_);
}

SDL_Texture* ArtImage::texture() const {
  // SdlArt hands out an image only once its strip is done, so no lock is needed here.
  if (textureDensity_ != fonts_.density()) makeTexture();
  // A label drawn in when the app was built is checked once the fonts are open: when they
  // found another file for it, the strip is made again with theirs.
  if (!builtLabel_.empty() && !fonts_.opening()) {
    const bool same = fonts_.ready() && fonts_.file(entry_.label->font) == builtLabel_;
    builtLabel_.clear();
    if (!same) makeTexture();
  }
  return texture_;
}

void ArtImage::makeTexture() const {
  // The first texture comes from the strip rasterised in the background; at another density
  // (the window was resized) the SVG is rasterised again here, once.
  textureDensity_ = fonts_.density();
  SDL_Surface* strip = std::exchange(raster_->strip, nullptr);
  std::string labelled = std::exchange(raster_->labelFont, {});
  if (strip && raster_->density != textureDensity_) {
    SDL_FreeSurface(strip);
    strip = nullptr;
  }
  std::string error;
  if (!strip) labelled.clear();
  if (!strip && !raster_->svg.empty()) strip = rasteriseSvg(entry_, raster_->svg, &error, textureDensity_);
  if (!strip) return;  // the picture it had, if any
  if (entry_.label && labelled.empty()) drawLabel(strip, entry_, fonts_);
  builtLabel_ = std::move(labelled);
  opaque_ = surfaceOpaque(strip);
  if (SDL_Texture* made = SDL_CreateTextureFromSurface(renderer_, strip)) {
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = made;
  }
  SDL_FreeSurface(strip);
}

std::optional<std::string> readSvg(const ArtEntry& entry, std::string* error) {
  const std::string path = entry.folder + "/" + entry.file;
  std::optional<std::string> svg = readFile(path);
  // An SVG picture opens its svg element within its first 4 KB.
  const bool isSvg = svg && std::string_view(*svg).substr(0, 4095).find("<svg") != std::string_view::npos;
  if (!svg) *error = "art " + entry.name + ": cannot read " + path;
  else if (!isSvg) *error = "art " + entry.name + ": " + path + " is not an SVG picture";
  return isSvg ? svg : std::nullopt;
}

namespace {

/// A strip's pixel size at `density`: its frames side by side.
std::pair<int, int> stripSize(const ArtEntry& entry, double density) {
  const int frameWidth = std::max(1, static_cast<int>(std::lround(entry.frameWidth * density)));
  const int height = std::max(1, static_cast<int>(std::lround(entry.frameHeight * density)));
  return {entry.frames * frameWidth, height};
}

/// The head of a prerendered strip's file, before the path of its label's font file and its
/// rows of ARGB8888 pixels. The label is taken as drawn while that file and the libraries
/// that drew it are the same.
struct PrerenderedHead {
  char magic[8] = {'T', 'C', 'S', 'T', 'R', 'I', 'P', '2'};
  std::uint32_t width = 0, height = 0;
  std::uint64_t svgHash = 0;  ///< of the SVG it was rasterised from
  std::uint64_t fontSize = 0;
  std::int64_t fontChanged = 0;  ///< the font file's modification time, in ns
  std::uint32_t libraries = 0;   ///< SDL_ttf's and FreeType's versions
  std::uint32_t fontPathSize = 0;  ///< 0: no label drawn in
};

/// Stamps `head` with the font file `path` and the text libraries as they are now; false
/// when the file cannot be read.
bool stampLabel(PrerenderedHead& head, const std::string& path) {
  const SDL_version* ttf = TTF_Linked_Version();
  int major = 0, minor = 0, patch = 0;
  TTF_GetFreeTypeVersion(&major, &minor, &patch);
  head.libraries = static_cast<std::uint32_t>((ttf->major << 24) | (ttf->minor << 16) |
                                              (ttf->patch << 12) | (major << 8) | (minor << 4) |
                                              patch);
  head.fontPathSize = static_cast<std::uint32_t>(path.size());
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  head.fontSize = static_cast<std::uint64_t>(st.st_size);
  head.fontChanged = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

/// FNV-1a of the SVG's bytes: a strip made from another SVG is not taken for this one's.
std::uint64_t svgHash(const std::string& svg) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : svg) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace

std::string prerenderedPath(const ArtEntry& entry) {
  return entry.folder + "/" + entry.file + ".argb";
}

bool writePrerendered(const std::string& file, const std::string& svg, SDL_Surface* strip,
                      const std::string& labelFont, std::string* error) {
  PrerenderedHead head;
  head.width = static_cast<std::uint32_t>(strip->w);
  head.height = static_cast<std::uint32_t>(strip->h);
  head.svgHash = svgHash(svg);
  if (!labelFont.empty() && !stampLabel(head, labelFont)) {
    *error = "cannot read " + labelFont;
    return false;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(&head), sizeof head);
  out.write(labelFont.data(), static_cast<std::streamsize>(labelFont.size()));
  for (int y = 0; y < strip->h; ++y)
    out.write(static_cast<const char*>(strip->pixels) + static_cast<size_t>(y) * strip->pitch,
              static_cast<std::streamsize>(strip->w) * 4);
  if (!out.flush()) *error = "cannot write " + file;
  return static_cast<bool>(out);
}

SDL_Surface* readPrerendered(const std::string& file, const ArtEntry& entry,
                             const std::string& svg, double density, std::string* labelFont) {
  std::ifstream in(file, std::ios::binary);
  PrerenderedHead head, want;
  if (!in.read(reinterpret_cast<char*>(&head), sizeof head)) return nullptr;
  const auto [w, h] = stripSize(entry, density);
  if (std::memcmp(head.magic, want.magic, sizeof head.magic) != 0 ||
      head.width != static_cast<std::uint32_t>(w) || head.height != static_cast<std::uint32_t>(h) ||
      head.svgHash != svgHash(svg) || head.fontPathSize > 4096)
    return nullptr;
  std::string font(head.fontPathSize, '\0');
  if (!in.read(font.data(), static_cast<std::streamsize>(font.size()))) return nullptr;
  if (!font.empty()) {
    PrerenderedHead now = head;
    if (!stampLabel(now, font) || now.fontSize != head.fontSize ||
        now.fontChanged != head.fontChanged || now.libraries != head.libraries)
      return nullptr;
  }
  SDL_Surface* strip = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; strip && y < h; ++y)
    if (!in.read(static_cast<char*>(strip->pixels) + static_cast<size_t>(y) * strip->pitch,
                 static_cast<std::streamsize>(w) * 4)) {
      SDL_FreeSurface(strip);
      return nullptr;
    }
  if (strip) *labelFont = std::move(font);
  return strip;
}

SDL_Surface* rasteriseSvg(const ArtEntry& entry, const std::string& svg, std::string* error,
                          double density) {
  const auto [width, height] = stripSize(entry, density);
  std::string why = "not at its size";
  SDL_Surface* strip = readSvgPicture(svg, width, height, &why);
  if (!strip || strip->w != width) {
    *error = "art " + entry.name + ": cannot rasterise " + entry.folder + "/" + entry.file + ": " +
             why;
    if (strip) SDL_FreeSurface(strip);
    return nullptr;
  }
  // The SVG reader gives its pixels in another order than the display's; a texture made in the
  // display's own order is copied by the renderer's fast path, every frame.
  SDL_Surface* ordered = SDL_ConvertSurfaceFormat(strip, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(strip);
  if (!ordered) *error = "art " + entry.name + ": " + SDL_GetError();
  return ordered;
}

SDL_Surface* rasteriseArt(const ArtEntry& entry, const SdlFonts& fonts, std::string* error) {
  std::optional<std::string> svg = readSvg(entry, error);
  SDL_Surface* strip = svg ? rasteriseSvg(entry, *svg, error, fonts.density()) : nullptr;
  if (strip && entry.label) drawLabel(strip, entry, fonts);
  return strip;
}

ArtRasters::ArtRasters(const std::vector<ArtEntry>& entries, double density,
                       std::vector<std::string>* errors,
                       std::function<void(const std::string&)> report)
    : work_(std::make_shared<Work>()) {
  work_->entries = entries;
  work_->density = density;
  work_->report = std::move(report);
  for (const ArtEntry& entry : entries) {
    auto raster = std::make_shared<ArtRaster>();
    std::string error;
    if (std::optional<std::string> svg = readSvg(entry, &error)) {
      raster->svg = std::move(*svg);
    } else {
      raster->claimed = raster->done = true;
      if (errors) errors->push_back(error);
    }
    work_->rasters.push_back(raster);
  }
  std::thread([work = work_] { run(*work); }).detach();
}

ArtRasters::~ArtRasters() {
  {
    std::lock_guard lock(work_->mutex);
    work_->stopping = true;
  }
  work_->changed.notify_all();
}

const std::vector<ArtEntry>& ArtRasters::entries() const { return work_->entries; }

const std::shared_ptr<ArtRaster>& ArtRasters::raster(size_t i) const { return work_->rasters[i]; }

void ArtRasters::run(Work& work) {
  for (;;) {
    size_t i = 0;
    {
      std::unique_lock lock(work.mutex);
      // The first entry goes at once, the others once released; those that a caller took
      // meanwhile are passed over.
      work.changed.wait(lock, [&] {
        while (work.next < work.rasters.size() && work.rasters[work.next]->claimed) ++work.next;
        return work.next == 0 || work.released || work.stopping ||
               work.next == work.rasters.size();
      });
      if (work.stopping || work.next == work.rasters.size()) return;
      i = work.next;
      work.rasters[i]->claimed = true;
    }
    rasterise(work, i);
  }
}

void ArtRasters::rasterise(Work& work, size_t i) {
  std::string error;
  const ArtEntry& entry = work.entries[i];
  const std::string& svg = work.rasters[i]->svg;
  // The splash is rasterised when the app is built, its label drawn in: the first frame
  // waits for it.
  std::string labelFont;
  SDL_Surface* strip = readPrerendered(prerenderedPath(entry), entry, svg, work.density, &labelFont);
  if (!strip) strip = rasteriseSvg(entry, svg, &error, work.density);
  {
    std::lock_guard lock(work.mutex);
    ArtRaster& raster = *work.rasters[i];
    raster.strip = strip;
    raster.labelFont = std::move(labelFont);
    raster.density = work.density;
    raster.built = strip != nullptr;
    raster.done = true;
    // Under the lock, so that the art cannot go while the failure is told. A reader that
    // cannot be opened fails every SVG alike: that is told once.
    if (!strip && work.report && !work.stopping) {
      if (const Status reader = svgReaderOpens(); reader.ok())
        work.report(error);
      else if (!std::exchange(work.readerFailureTold, true))
        work.report(reader.error());
    }
  }
  work.changed.notify_all();
}

bool ArtRasters::wait(size_t i) const {
  std::unique_lock lock(work_->mutex);
  ArtRaster& raster = *work_->rasters[i];
  if (!raster.claimed) {
    // Asked for before its turn: rasterised here and now rather than after the others.
    raster.claimed = true;
    lock.unlock();
    rasterise(*work_, i);
    lock.lock();
  }
  work_->changed.wait(lock, [&] { return raster.done; });
  return raster.built;
}

bool ArtRasters::done(size_t i) const {
  std::lock_guard lock(work_->mutex);
  return work_->rasters[i]->done;
}

bool ArtRasters::built(size_t i) const {
  std::lock_guard lock(work_->mutex);
  return work_->rasters[i]->done && work_->rasters[i]->built;
}

void ArtRasters::releaseRest() {
  {
    std::lock_guard lock(work_->mutex);
    work_->released = true;
  }
  work_->changed.notify_all();
}

void ArtRasters::finish() {
  releaseRest();
  std::unique_lock lock(work_->mutex);
  work_->changed.wait(lock, [&] {
    return std::all_of(work_->rasters.begin(), work_->rasters.end(),
                       [](const auto& r) { return r->done; });
  });
}

SdlArt::SdlArt(SDL_Renderer* renderer, const SdlFonts& fonts, std::unique_ptr<ArtRasters> rasters)
    : rasters_(std::move(rasters)) {
  const std::vector<ArtEntry>& entries = rasters_->entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    index_[entries[i].name] = i;
    images_.push_back(std::make_shared<ArtImage>(entries[i], rasters_->raster(i), fonts, renderer));
  }
}

SdlArt::SdlArt(SDL_Renderer* renderer, const SdlFonts& fonts, const std::vector<ArtEntry>& entries,
               std::vector<std::string>* errors, std::function<void(const std::string&)> report)
    : SdlArt(renderer, fonts,
             std::make_unique<ArtRasters>(entries, fonts.density(), errors, std::move(report))) {
  rasters_->releaseRest();
}

bool SdlArt::prepareNext() {
  while (prepared_ < images_.size() && rasters_->done(prepared_)) {
    const size_t i = prepared_++;
    if (rasters_->built(i)) {
      images_[i]->texture();
      return true;
    }
  }
  return prepared_ < images_.size();
}

ImagePtr SdlArt::image(const std::string& name) const {
  auto it = index_.find(name);
  if (it == index_.end()) return nullptr;
  return rasters_->wait(it->second) ? images_[it->second] : nullptr;
}

}  // namespace tc
