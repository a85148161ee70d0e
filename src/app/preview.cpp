#include "app/preview.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/screens.h"
#include "check/feed_check.h"
#include "check/preview_page.h"
#include "feed/startup.h"
#include "platform/diagnostics.h"
#include "platform/stop_signal.h"
#include "ui/scrolling.h"

namespace tc {

namespace {

/// Frames the start screens may take: inicio's 180 and a few more.
constexpr int kStartFrames = 200;

int fail(const std::string& message) {
  reportProblem(message);
  return 1;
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

/// The view tops of a screen's pictures: the top alone for a short screen; for a long one,
/// steps of the display's height down to the end of its content or the furthest the down
/// arrow takes the view, whichever comes first.
std::vector<double> viewTops(App& app, const FrameRecord& rec) {
  std::vector<double> tops{0};
  if (!screenScrolls(app.screenName())) return tops;
  const double last = std::min(kDownArrowLimit, contentBottom(rec) - kDisplayHeight);
  for (double top = kDisplayHeight; tops.back() < last; top += kDisplayHeight)
    tops.push_back(std::min(top, last));
  return tops;
}

std::string pictureName(size_t screen, const std::string& name, size_t step) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02zu-", screen);
  return buf + name + "-" + std::to_string(step) + ".png";
}

/// Enters `screen` and saves its pictures into `dir`; false when one could not be written or
/// SIGTERM or SIGINT asked the run to stop.
bool shootScreen(App& app, PreviewHost& host, const std::string& dir, size_t index,
                 PreviewScreen& shot) {
  app.goTo(app.screenId(shot.name));
  // A second on the screen: the timed displays have taken their first step (the ticker shows
  // its first town after one), and a fill that a news line sets is in force.
  FrameRecord settled;
  for (int n = 0; n <= seconds(1) && !stopSignal(); ++n) settled = host.step();
  const std::vector<double> tops = viewTops(app, settled);
  for (size_t k = 0; k < tops.size() && !stopSignal(); ++k) {
    app.setViewTop(tops[k]);
    host.step();
    const std::string name = pictureName(index, shot.name, k + 1);
    std::string error;
    if (!host.save(dir + "/" + name, &error)) return fail(error), false;
    shot.pictures.push_back(name);
  }
  return !stopSignal();
}

}  // namespace

int runPreview(App& app, PreviewHost& host, const FileStorage& dir) {
  for (int n = 0; n < kStartFrames && !app.ended() && !stopSignal() && starting(app); ++n)
    host.step();
  if (stopSignal()) return stopStatus();
  if (app.ended()) return fail("the app ended at its start screen: no connection to the server");
  const std::optional<std::string> feed = dir.readText(kLocalCopy);
  const std::string folder = dir.dir().string();
  std::vector<PreviewScreen> shots;
  const std::vector<std::string> screens = laterScreens();
  for (size_t i = 0; i < screens.size(); ++i) {
    shots.push_back({screens[i], {}});
    if (!shootScreen(app, host, folder, i + 1, shots.back())) return stopSignal() ? stopStatus() : 1;
  }
  std::vector<Diagnostic> diagnostics;
  if (feed) diagnostics = checkFeed(*feed);
  else diagnostics.push_back({Severity::error, 0, 0, "no feed arrived from the server", "", "no-feed"});
  const std::string index = folder + "/index.html";
  std::ofstream page(index, std::ios::binary | std::ios::trunc);
  if (!(page << previewPage(shots, diagnostics, kLocalCopy)) || !page.flush())
    return fail("cannot write " + index);
  std::cout << index << "\n";
  return feed ? 0 : fail("no feed arrived from the server: the pictures show the app without one");
}

}  // namespace tc
