#include "app/preview.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "app/screens.h"
#include "app/server_check.h"
#include "check/feed_check.h"
#include "check/preview_page.h"
#include "feed/app_state.h"
#include "feed/startup.h"
#include "platform/diagnostics.h"
#include "platform/stop_signal.h"
#include "ui/scrolling.h"

namespace tc {

namespace {

/// Frames the start screens may take: inicio's 180 and a few more.
constexpr int kStartFrames = 200;
/// Display rows that consecutive pictures of a long screen share: a wrapped line of text,
/// so that a line cut at the edge of one stands whole in the next.
constexpr double kOverlap = 20;
/// The ticker and the advert rotation step every 4 seconds.
constexpr int kTimedStep = 4;

int fail(const std::string& message) {
  reportProblem(message);
  return 1;
}

/// What a person calls each screen.
std::string titleOf(const std::string& screen) {
  static const std::pair<const char*, const char*> kTitles[] = {
      {"Menu", "Men\u00FA"},           {"clima_hoy", "Clima de hoy"},
      {"satelite", "Sat\u00E9lite"},   {"tormenta", "Tormentas"},
      {"notisias_semanales2", "Noticias"}, {"datos", "Datos"},
      {"info", "Informaci\u00F3n"},    {"ayuda", "Ayuda"},
      {"Solmaforo", "\u00CDndice UV"}};
  for (const auto& [name, title] : kTitles)
    if (screen == name) return title;
  return screen;
}

/// Whether the app is still in one of its start screens.
bool starting(const App& app) {
  for (const ScreenFacts& s : screenTable())
    if (s.start && app.screenName() == s.name) return true;
  return false;
}

/// The lowest content y of what a frame drew, at least the display's height.
double contentBottom(const FrameRecord& rec) {
  double bottom = kDisplayHeight;
  for (const DrawOp& op : rec.ops) {
    if (const auto* i = std::get_if<ImageOp>(&op)) bottom = std::max(bottom, i->y + i->h);
    if (const auto* t = std::get_if<TextOp>(&op))
      bottom = std::max(bottom, t->y + t->step.value_or(20) * std::max<size_t>(1, t->lines.size()));
  }
  return bottom;
}

/// The rows of the display that the content shows through: below the pinned top banner and
/// the separator lines under it, above the lines over the pinned ribbon and advert bar.
struct Uncovered {
  double top = 0, bottom = kDisplayHeight;
};
Uncovered uncovered(const FrameRecord& rec) {
  Uncovered u;
  std::vector<double> lines;  // on the display
  for (const DrawOp& op : rec.ops) {
    if (const auto* l = std::get_if<LineOp>(&op)) lines.push_back(l->y - rec.viewTop);
    const auto* i = std::get_if<ImageOp>(&op);
    if (!i) continue;
    if (i->element == "baner_return2" || i->element == "baner1")
      u.top = std::max(u.top, i->y + i->h - rec.viewTop);
    if (i->element == "cinta" || i->element == "baner_publicidad")
      u.bottom = std::min(u.bottom, i->y - rec.viewTop);
  }
  // The separator lines drawn right against the banner and the bar belong to them.
  constexpr double kNear = 4;
  std::sort(lines.begin(), lines.end());
  for (const double y : lines)
    if (y >= u.top && y < u.top + kNear) u.top = y + 1;
  for (auto y = lines.rbegin(); y != lines.rend(); ++y)
    if (*y < u.bottom && *y >= u.bottom - kNear) u.bottom = *y;
  return u;
}

/// The view tops of a screen's pictures: the top alone for a short screen; for a long one,
/// steps of the uncovered part of the display, less the rows they share, down to the end of
/// its content or the furthest the down arrow takes the view, whichever comes first.
std::vector<double> viewTops(const FrameRecord& rec) {
  std::vector<double> tops{0};
  if (!screenScrolls(rec.screen)) return tops;
  const Uncovered u = uncovered(rec);
  const double step = std::max(kOverlap, u.bottom - u.top - kOverlap);
  const double last = std::min(kDownArrowLimit, contentBottom(rec) - u.bottom);
  while (tops.back() < last) tops.push_back(std::min(tops.back() + step, last));
  return tops;
}

/// Writes the pictures and the page of a preview into its folder, each file beside its
/// target and renamed over it: a file or a symbolic link planted at a target's name is
/// replaced, never written through.
class PreviewWriter {
 public:
  PreviewWriter(PreviewHost& host, FileStorage& dir) : host_(host), dir_(dir) {}

  /// Saves the picture of the frame drawn last as "NN-NAME.png", NN the number of `shot`, and
  /// lists it in `shot`; false when it
  /// could not be written (the reason on standard error).
  bool save(const std::string& name, PreviewScreen& shot) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02zu-", shot.number);
    const std::string file = prefix + name + ".png";
    const std::string target = (dir_.dir() / file).string();
    std::string temp = (dir_.dir() / (".preview-" + file + "-XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail("cannot write " + target), false;
    ::close(fd);
    std::string error;
    if (!host_.save(temp, &error) || ::rename(temp.c_str(), target.c_str()) != 0) {
      ::unlink(temp.c_str());
      return fail(error.empty() ? "cannot write " + target : error), false;
    }
    shot.pictures.push_back(file);
    return true;
  }
  bool page(const std::string& text) {
    const Status written = dir_.writeText("index.html", text);
    if (!written) fail(written.error());
    return written.ok();
  }

 private:
  PreviewHost& host_;
  FileStorage& dir_;
};

/// Steps `frames` frames, or fewer when SIGTERM or SIGINT asks the run to stop.
FrameRecord stepFor(PreviewHost& host, int frames) {
  FrameRecord last;
  for (int n = 0; n < frames && !stopSignal(); ++n) last = host.step();
  return last;
}

/// Enters `screen` and saves its pictures; false when one could not be written or the run
/// is to stop.
bool shootScreen(App& app, PreviewHost& host, PreviewWriter& out, PreviewScreen& shot) {
  app.goTo(app.screenId(shot.name));
  // A second on the screen: the timed displays have taken their first step (the ticker shows
  // its first town after one), and a fill that a news line sets is in force.
  const std::vector<double> tops = viewTops(stepFor(host, seconds(1) + 1));
  for (size_t k = 0; k < tops.size() && !stopSignal(); ++k) {
    app.setViewTop(tops[k]);
    host.step();
    if (!out.save(shot.name + "-" + std::to_string(k + 1), shot)) return false;
  }
  return !stopSignal();
}

/// The menu as the phone shows it over time: the notice in the frame in which it opens, and
/// each town of the ticker after the first.
bool shootMenuOverTime(App& app, const AppState& state, PreviewHost& host, PreviewWriter& out,
                       std::vector<PreviewScreen>& shots) {
  app.goTo(app.screenId("Menu"));
  PreviewScreen notice{"", "Aviso", {}, shots.size() + 1};
  for (int n = 0; n < seconds(3) && !stopSignal(); ++n) {
    const FrameRecord rec = host.step();
    const bool opened = std::any_of(rec.events.begin(), rec.events.end(), [](const AppEvent& e) {
      return e.kind == AppEvent::Kind::dialog;
    });
    if (!opened) continue;
    if (!out.save("aviso", notice)) return false;
    shots.push_back(std::move(notice));
    break;
  }
  const int towns = townsToShow(state.model.despliega);
  PreviewScreen ticker{"", "El clima de cada pueblo en el men\u00FA", {}, shots.size() + 1};
  app.goTo(app.screenId("Menu"));
  stepFor(host, seconds(1) + 1);
  for (int k = 1; k <= towns && !stopSignal(); ++k) {
    if (k > 1) stepFor(host, seconds(kTimedStep));
    if (!out.save("Menu-pueblo-" + std::to_string(k), ticker)) return false;
  }
  if (!ticker.pictures.empty()) shots.push_back(std::move(ticker));
  return !stopSignal();
}

/// Each advert of the rotation, on a screen that carries the advert banner.
bool shootAdverts(App& app, const AppState& state, PreviewHost& host, PreviewWriter& out,
                  std::vector<PreviewScreen>& shots) {
  if (state.model.active != 6) return true;
  PreviewScreen adverts{"", "Cada anuncio de la rotaci\u00F3n", {}, shots.size() + 1};
  app.goTo(app.screenId("ayuda"));
  stepFor(host, 1);
  for (int k = 1; k <= 5 && !stopSignal(); ++k) {
    if (k > 1) stepFor(host, seconds(kTimedStep));
    if (!out.save("anuncio-" + std::to_string(k), adverts)) return false;
  }
  shots.push_back(std::move(adverts));
  return !stopSignal();
}

/// Today's weather in the mode that the feed does not choose: the map when creamapa is 0,
/// the list otherwise.
bool shootOtherMode(App& app, AppState& state, PreviewHost& host, PreviewWriter& out,
                    std::vector<PreviewScreen>& shots) {
  double& creamapa = state.model.creamapa;
  const double chosen = creamapa;
  creamapa = chosen == 0 ? 1 : 0;
  PreviewScreen other{"clima_hoy",
                      chosen == 0 ? "Clima de hoy: el otro modo, el mapa"
                                  : "Clima de hoy: el otro modo, la lista",
                      {},
                      shots.size() + 1};
  const bool ok = shootScreen(app, host, out, other);
  other.name.clear();  // its diagnostics stand beside the screen itself
  creamapa = chosen;
  shots.push_back(std::move(other));
  return ok;
}

/// The pictures of the feed that the app will not show, fetched again as the app does.
std::vector<PictureNotShown> unshownPictures(const std::string& feed) {
  const std::vector<FeedPicture> pictures = feedPictures(feed);
  const std::map<std::string, std::string> refused = refusedPictures(pictures);
  std::vector<PictureNotShown> out;
  for (const FeedPicture& p : pictures)
    if (auto it = refused.find(p.link); it != refused.end())
      out.push_back({p.at.screen, p.key, p.link, it->second});
  return out;
}

}  // namespace

int runPreview(App& app, AppState& state, PreviewHost& host, FileStorage& dir) {
  for (int n = 0; n < kStartFrames && !app.ended() && !stopSignal() && starting(app); ++n)
    host.step();
  if (stopSignal()) return stopStatus();
  if (app.ended()) return fail("the app ended at its start screen: no connection to the server");
  const std::optional<std::string> feed = dir.readText(kLocalCopy);
  PreviewWriter out(host, dir);
  std::vector<PreviewScreen> shots;
  bool ok = true;
  for (const std::string& screen : laterScreens()) {
    if (!ok) break;
    shots.push_back({screen, titleOf(screen), {}, shots.size() + 1});
    ok = shootScreen(app, host, out, shots.back());
    if (ok && screen == "Menu") ok = shootMenuOverTime(app, state, host, out, shots);
    if (ok && screen == "clima_hoy") ok = shootOtherMode(app, state, host, out, shots);
  }
  ok = ok && shootAdverts(app, state, host, out, shots);
  if (!ok) return stopSignal() ? stopStatus() : 1;
  std::vector<Diagnostic> diagnostics;
  std::vector<PictureNotShown> unshown;
  if (feed) {
    diagnostics = checkFeed(*feed, host.fonts);
    unshown = unshownPictures(*feed);
  } else {
    diagnostics.push_back(
        {Severity::error, 0, 0, "no feed arrived from the server", "", "no-feed"});
  }
  if (!out.page(previewPage(shots, diagnostics, unshown, kLocalCopy))) return 1;
  std::cout << (dir.dir() / "index.html").string() << "\n";
  return feed ? 0 : fail("no feed arrived from the server: the pictures show the app without one");
}

}  // namespace tc
