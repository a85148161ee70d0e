#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/draw.h"
#include "platform/sdl/fonts.h"

namespace tc {

/// One rotated text to turn into a picture: its lines, their colour and angle, and where
/// they go in the picture.
struct TurnJob {
  TextLines lines;
  FontId font = FontId::font1;
  Color color;
  double angle = 0;
  float scale = 1;        ///< pixels of the picture a unit
  double inkDensity = 1;  ///< pixels a unit of the face that draws the glyphs
  double ox = 0, oy = 0;  ///< the text's anchor in the picture, in units
  int w = 0, h = 0;       ///< the picture's size in pixels
};

/// The lines of `job` drawn with `ink` (a face at the job's ink density), each turned about
/// its own top-left corner, into a clear ARGB8888 picture on a software renderer of its own;
/// the picture keeps their coverage as alpha and their colour as it is. Null when SDL cannot
/// make it, or when `cancelled` is set while the lines are drawn.
SDL_Surface* turnText(const TurnJob& job, TTF_Font* ink, const std::atomic<bool>* cancelled);

/// Turns rotated texts on a thread of its own, one after another in the order asked, so that
/// no frame waits for a long one. The thread draws with faces of its own, opened and closed
/// on the thread that owns the turner: a face may be used by one thread only, and faces are
/// opened and closed one at a time.
class TextTurner {
 public:
  /// Its faces rasterise at `density` pixels a unit.
  explicit TextTurner(double density);
  /// Stops the text being turned, waits for the thread and closes the faces.
  ~TextTurner();
  TextTurner(const TextTurner&) = delete;
  TextTurner& operator=(const TextTurner&) = delete;

  /// Queues `job`, its face opened from `fonts` when it is the first of its font; its number
  /// for take() and cancel(), or 0 when the face cannot be opened.
  long long turn(TurnJob job, const SdlFonts& fonts);
  /// Drops a job, queued, being turned or done: its picture never comes.
  void cancel(long long id);
  struct Turned {
    long long id = 0;
    SDL_Surface* picture = nullptr;  ///< null when the picture could not be made
  };
  /// The jobs done since the last call; their pictures are the caller's.
  std::vector<Turned> take();

 private:
  struct Queued {
    long long id = 0;
    TurnJob job;
    TTF_Font* ink = nullptr;
  };
  void run();

  const double density_;
  std::array<TTF_Font*, kFontCount> faces_{};
  long long lastId_ = 0;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::deque<Queued> queue_;
  std::vector<Turned> done_;
  long long running_ = 0;  ///< the job being turned, 0 for none
  std::atomic<bool> cancelRunning_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tc
