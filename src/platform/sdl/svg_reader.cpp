// The desktop's SVG reader: the module tarvik-clima-svg.so (platform/sdl/svg_module), opened
// with dlopen when the first SVG is rasterised. The page has its own, linked in
// (platform/web/svg_reader.cpp).
#include "platform/sdl/svg_reader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/sdl/libraries.h"

namespace tc {

namespace {

using ReadSvg = SDL_Surface* (*)(const void* data, int size, int width, int height);

/// Where the module is looked for, in order: next to the binary (a build folder), where an
/// installed binary finds it from its own folder (a moved installation), and where it was
/// installed.
std::vector<std::string> modulePlaces() {
  const std::filesystem::path binary = executableFolder();
  return {(binary / TC_SVG_MODULE).string(),
          (binary / TC_SVG_MODULE_FROM_BINARY / TC_SVG_MODULE).lexically_normal().string(),
          std::string(TC_INSTALLED_SVG_MODULE) + "/" + TC_SVG_MODULE};
}

Result<std::string> findModule() {
  std::string looked;
  for (const std::string& place : modulePlaces()) {
    if (::access(place.c_str(), R_OK) == 0) return place;
    looked += (looked.empty() ? "" : ", ") + place;
  }
  return Failure{"the app's SVG reader is missing (looked for " + looked + ")"};
}

/// The module's reader, opened once for the run; or why it cannot be.
struct Reader {
  ReadSvg read = nullptr;
  std::string error;
};

const Reader& reader() {
  static const Reader opened = [] {
    Reader r;
    const Result<std::string> place = findModule();
    if (!place) {
      r.error = place.error();
      return r;
    }
    void* module = ::dlopen(place->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module) r.read = reinterpret_cast<ReadSvg>(::dlsym(module, "tc_read_svg"));
    if (!r.read) r.error = "cannot open the app's SVG reader: " + std::string(::dlerror());
    return r;
  }();
  return opened;
}

}  // namespace

Status svgReaderFound() {
  if (const Result<std::string> place = findModule(); !place) return Failure{place.error()};
  return {};
}

Status svgReaderOpens() {
  if (const Reader& r = reader(); !r.read) return Failure{r.error};
  return {};
}

SDL_Surface* readSvgPicture(const std::string& svg, int width, int height, std::string* error) {
  const Reader& r = reader();
  SDL_Surface* picture =
      r.read ? r.read(svg.data(), static_cast<int>(svg.size()), width, height) : nullptr;
  if (!picture) *error = r.read ? SDL_GetError() : r.error;
  return picture;
}

}  // namespace tc
