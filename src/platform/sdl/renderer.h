#pragma once
#include <SDL.h>

#include <array>
#include <cmath>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/art_entry.h"
#include "platform/budgets.h"
#include "platform/frame_aged.h"

#include "platform/runtime.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/rotated_text.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/tiles.h"

namespace tc {

/// Draws the frames of the app with SDL2, into a window or into an offscreen surface.
/// Both use the same code; offscreen drawing goes through SDL's software renderer, so that
/// its pixels are the same on every machine.
class SdlRenderer {
 public:
  /// A resizable, HiDPI-aware window showing the 480 x 800 logical screen letterboxed.
  static std::unique_ptr<SdlRenderer> window(std::string* error);
  /// A 480 x 800 logical screen on an ARGB8888 surface of `scale` pixels a unit, with a
  /// software renderer; needs no display.
  static std::unique_ptr<SdlRenderer> offscreen(std::string* error, double scale = 1);
  ~SdlRenderer();

  /// Clears to the frame's fill (unless it is off) and replays its ops, the view top taken
  /// off every y, then its overlay where it stands on the display; false, with nothing
  /// drawn, when the output shows that frame already: the same fill, view top, ops and
  /// overlay as the record drawn last, the same pictures ready, no rotated text of it still
  /// being turned, and no expose, resize or density change since. Records of the same frame
  /// number (a frame shown again under a dialog) are drawn within one frame: the caches age
  /// by the frames drawn, whatever number of draws each takes. The renderer keeps the
  /// record, for the next to be compared with: a caller that moves it in copies nothing.
  bool draw(FrameRecord rec, const SdlFonts& fonts);
  /// Draws the frame drawn last again with `overlay` over it in place of its own (the dialog
  /// open now): copied only when it differs from the one shown, and drawn when that or
  /// anything else changed what shows.
  bool drawOver(const std::vector<DrawOp>& overlay, const SdlFonts& fonts);
  /// The record drawn last, or fill black with no ops before the first.
  const FrameRecord& frame() const { return frame_; }
  /// The next frame is drawn whatever it holds.
  void redrawNext() { shown_.reset(); }
  /// Gives the window the app's icon, the art entry "icono"; nothing offscreen.
  void setIcon(const std::vector<ArtEntry>& art, const SdlFonts& fonts);
  /// Follows the output's pixel density (pixels per unit: the scale, or the window's size
  /// against 480 x 800); true when it changed, and then text and art are to be rasterised
  /// again at density().
  bool updateDensity();
  double density() const { return density_; }
  /// Turns rotated texts on a thread of their own, as at real pace: a frame never waits for
  /// one, a text shows a few frames after it first reaches the display, and one that is
  /// near it is turned ahead. Off, the default, each is turned whole in the frame it first
  /// shows in. Set before the first frame.
  void setTurnInBackground(bool background);
  /// Shows the drawn frame in the window, when one was drawn since the last; nothing
  /// offscreen.
  void present();
  /// Writes the picture shown as PNG; false with `error` set when it cannot.
  bool savePng(const std::string& file, std::string* error);

  /// One texture copy as the renderer is about to make it: what a frame costs at least.
  struct Copy {
    SDL_Texture* texture = nullptr;
    std::optional<SDL_Rect> src;
    SDL_FRect dst{};
    double angle = 0;
    SDL_FPoint pivot{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    bool turned = false;  ///< made with SDL_RenderCopyExF
    /// The text op that the copy draws; null for images and lines.
    const TextOp* text = nullptr;
    /// Made into a tile of the content, not onto the display.
    bool intoTile = false;
  };
  /// Called before every texture copy of draw() while set; the benchmark's floor uses it.
  void observeCopies(std::function<void(const Copy&)> observer) { observer_ = std::move(observer); }

  /// How many long lines' visible parts are remembered now.
  size_t rememberedLineParts() const { return visibleParts_.size(); }

  SDL_Renderer* sdl() const { return renderer_; }
  SDL_Window* sdlWindow() const { return window_; }
  /// The offscreen picture; null for a window.
  SDL_Surface* surface() const { return surface_; }

 private:
  SdlRenderer(SDL_Window* w, SDL_Surface* s, SDL_Renderer* r);
  SDL_Texture* placeholder_ = nullptr;  ///< white, tinted to draw the box of a pending picture
  /// That the output shows frame_: the textures its images showed, and the output's size.
  struct Shown {
    std::vector<SDL_Texture*> textures;  ///< of each image op, null when it did not show
    int outputW = 0, outputH = 0;
  };
  /// Draws frame_, unless the output shows it already.
  bool drawFrame(const SdlFonts& fonts);
  /// Whether the output shows frame_ as drawing it would: the same size, the same pictures.
  bool showsAlready(int outputW, int outputH) const;
  /// Clears to the fill, unless it is off, and draws the ops, then the overlay; the scrolled
  /// content among the ops as tiles.
  void replay(const std::optional<Color>& fill, const std::vector<DrawOp>& ops,
              const std::vector<DrawOp>& overlay, double viewTop);
  /// Follows which of the ops, from the first, are content that scrolls: those that stood at
  /// the same place in the content as in frame_ when the view top last moved.
  void followScroll(const FrameRecord& rec);
  /// Copies the tiles of the first `count` ops that show from `viewTop`, composing those that
  /// changed; false, with the display left to be drawn whole, when a tile cannot be made.
  bool drawTiles(Color fill, const std::vector<DrawOp>& ops, size_t count, double viewTop);
  /// Whether `tile` shows the ops of `in` on `fill` as they are now.
  bool tileShows(const Tile& tile, Color fill, const std::vector<DrawOp>& ops,
                 const std::vector<size_t>& in) const;
  /// Composes the ops of `in` on `fill` into tile `index`; null when its texture cannot be made.
  Tile* composeTile(long index, Color fill, const std::vector<DrawOp>& ops,
                    const std::vector<size_t>& in);
  /// The texture an image op shows wherever it stands: the picture or the box of one pending.
  SDL_Texture* tileTexture(const ImageOp& op) const;
  /// A tile's height in pixels of the output: the pixel a tile's height in units ends in.
  int tileRows() const { return static_cast<int>(std::ceil(kTileHeight * scale_ - 1e-9)); }
  /// SDL's window events that leave the window's picture to be drawn again.
  static int watchWindow(void* self, SDL_Event* e);
  /// The texture an image op copies, null when it does not reach the display or has none.
  SDL_Texture* shownTexture(const ImageOp& op, double viewTop) const;
  void drawOp(const ImageOp& op, double viewTop);
  /// The quiet box a picture still on its way shows in its place.
  void drawPlaceholder(const ImageOp& op, double viewTop);
  void drawOp(const TextOp& op, double viewTop);
  void drawOp(const LineOp& op, double viewTop);
  /// Draws a text's lines one by one, those that cannot reach the display left out.
  void drawLines(const TextOp& op, double viewTop);
  void copy(const Copy& c);
  /// A place or size in units that the software renderer, scaling it to the output, makes
  /// the whole pixel at or below `units`.
  float onPixel(double units) const;
  /// The part of a long line that can show on the display, remembered for the next frames:
  /// finding it shapes the whole line, which takes a noticeable time for a megabyte of text.
  /// `offset` gets the part's distance from the line's start.
  const std::string& visiblePart(const TextLines& lines, size_t line, FontId font, double x,
                                 double y, double dx, double dy, double* offset);
  /// The texture of a gradient line `width` pixels long, made on first use.
  SDL_Texture* gradient(Color from, Color to, int width);

  struct VisiblePart {
    std::string text;
    double offset = 0;
  };
  /// A line by its layout and its place in it, its font, and where it starts: x and y in
  /// whole units, y 0 for level lines. The key holds the layout, so that its identity is not
  /// reused while the part is remembered.
  struct PartKey {
    TextLines lines;
    size_t line;
    FontId font;
    long x, y;
    double dx, dy;
    bool operator==(const PartKey& o) const {
      return lines.identity() == o.lines.identity() && line == o.line && font == o.font &&
             x == o.x && y == o.y && dx == o.dx && dy == o.dy;
    }
  };
  struct PartHash {
    size_t operator()(const PartKey& k) const;
  };

  SDL_Window* window_;
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  const SdlFonts* fonts_ = nullptr;
  double density_ = 1;
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<RotatedTexts> rotated_;
  bool turnInBackground_ = false;
  std::function<void(const Copy&)> observer_;
  FrameAgedCache<PartKey, VisiblePart, PartHash> visibleParts_{kRememberedLineParts, 2};
  std::map<std::tuple<Uint32, Uint32, int>, SDL_Texture*> gradients_;
  FrameAgedCache<long, Tile> tiles_{kTileBytes, 2, [](Tile& t) { SDL_DestroyTexture(t.texture); }};
  FrameRecord frame_;  ///< the record drawn last
  std::optional<double> topBefore_;  ///< the view top when the scrolled run was last found
  size_t scrolled_ = 0;  ///< how many ops, from the first, are content that scrolls
  /// The height of what is being drawn: the display, or a tile while it is composed.
  double areaHeight_ = kDisplayHeight;
  bool composing_ = false;
  std::optional<long long> drawnFrame_;  ///< the number of the frame drawn last
  std::optional<Shown> shown_;  ///< unset when the output may differ from any one frame
  bool waiting_ = false;        ///< a rotated text on the display is still being turned
  bool drawnSincePresent_ = false;
  std::atomic<bool> exposed_{false};
  bool truncates_ = false;  ///< SDL's software renderer, which draws copies on whole pixels
  float scale_ = 1;  ///< the renderer's output scale, read at the start of each frame
  /// `units` moved to the nearest whole pixel of the output, halves upwards wherever they
  /// stand: a tile and the display, whose origins differ by whole pixels, round alike.
  double onWholePixel(double units) const { return std::floor(units * scale_ + 0.5) / scale_; }
  std::array<double, kFontCount> fontHeights_{};  ///< of the faces, read at each frame's start
};

}  // namespace tc
