// art_prerender ART_DIR NAME: rasterises the art entry NAME of the manifests in ART_DIR at a
// pixel density of 1, as the app would, its label drawn in with the fonts the app finds, into
// the file next to its SVG where the app looks for it first. Run by the build for the start
// screen's splash, which the first frame waits for. Without the fonts the label is left for
// the app to draw.
#include <SDL_ttf.h>

#include <iostream>
#include <string>

#include "assets/manifest.h"
#include "platform/sdl/art.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: art_prerender ART_DIR NAME\n";
    return 2;
  }
  std::vector<std::string> errors;
  for (const tc::ArtEntry& entry : tc::loadManifests(argv[1], &errors)) {
    if (entry.name != argv[2]) continue;
    std::string error;
    const std::optional<std::string> svg = tc::readSvg(entry, &error);
    SDL_Surface* strip = svg ? tc::rasteriseSvg(entry, *svg, &error, 1) : nullptr;
    std::string labelFont;
    tc::Result<std::unique_ptr<tc::SdlFonts>> fonts =
        entry.label && TTF_Init() == 0 ? tc::SdlFonts::open() : tc::Failure{};
    if (strip && fonts) {
      tc::drawLabel(strip, entry, **fonts);
      labelFont = (*fonts)->file(entry.label->font);
    }
    const bool ok =
        strip && tc::writePrerendered(tc::prerenderedPath(entry), *svg, strip, labelFont, &error);
    if (strip) SDL_FreeSurface(strip);
    if (!ok) std::cerr << "art_prerender: " << error << "\n";
    return ok ? 0 : 1;
  }
  std::cerr << "art_prerender: no art entry " << argv[2] << " in " << argv[1]
            << (errors.empty() ? "" : ": " + errors.front()) << "\n";
  return 1;
}
