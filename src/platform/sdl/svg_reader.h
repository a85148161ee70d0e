#pragma once
#include <SDL.h>

#include <string>

#include "platform/result.h"

namespace tc {

/// Whether the SVG reader can be had: on the desktop a module of the app's own, found next to
/// the binary or where it was installed, and opened only when the first SVG is rasterised,
/// after the start's first frame, since the libraries it pulls in take a tenth of the start;
/// the page links it. The failure says where it was looked for.
Status svgReaderFound();

/// Opens the SVG reader, once for the run; the failure says why it cannot be opened.
Status svgReaderOpens();

/// `svg` rasterised at `width` x `height` pixels, in the reader's own pixel order; null with
/// `error` set when it cannot be. Any thread may call it.
SDL_Surface* readSvgPicture(const std::string& svg, int width, int height, std::string* error);

}  // namespace tc
