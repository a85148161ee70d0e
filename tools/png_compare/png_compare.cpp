// png_compare: compares pictures pixel by pixel, as the renderer's pixel tests do.
//   png_compare TOLERANCE A.png B.png [A2.png B2.png ...]
// For each pair prints the largest difference of one colour channel and how many pixels
// differ by more than TOLERANCE; exits 1 when any pair differs in size or beyond it.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

/// The largest channel difference of the pair and the pixels over `tolerance`; -1 when the
/// pictures cannot be read or differ in size.
int compare(const char* a, const char* b, int tolerance, long* over) {
  SDL_Surface* rawA = IMG_Load(a);
  SDL_Surface* rawB = IMG_Load(b);
  SDL_Surface* pa = rawA ? SDL_ConvertSurfaceFormat(rawA, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  SDL_Surface* pb = rawB ? SDL_ConvertSurfaceFormat(rawB, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  int worst = -1;
  *over = 0;
  if (pa && pb && pa->w == pb->w && pa->h == pb->h) {
    worst = 0;
    for (int y = 0; y < pa->h; ++y) {
      const auto* ra = reinterpret_cast<const Uint8*>(pa->pixels) + y * pa->pitch;
      const auto* rb = reinterpret_cast<const Uint8*>(pb->pixels) + y * pb->pitch;
      for (int x = 0; x < pa->w; ++x) {
        int d = 0;
        for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(ra[4 * x + c] - rb[4 * x + c]));
        worst = std::max(worst, d);
        *over += d > tolerance;
      }
    }
  }
  for (SDL_Surface* s : {rawA, rawB, pa, pb})
    if (s) SDL_FreeSurface(s);
  return worst;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: png_compare TOLERANCE A.png B.png [A2.png B2.png ...]\n");
    return 2;
  }
  const int tolerance = std::atoi(argv[1]);
  int status = 0;
  for (int i = 2; i + 1 < argc; i += 2) {
    long over = 0;
    const int worst = compare(argv[i], argv[i + 1], tolerance, &over);
    std::printf("%s: largest difference %d, %ld pixels over %d\n", argv[i + 1], worst, over,
                tolerance);
    if (worst < 0 || over > 0) status = 1;
  }
  return status;
}
