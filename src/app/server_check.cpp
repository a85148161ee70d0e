#include "app/server_check.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>

#include "app/plan.h"
#include "check/check_command.h"
#include "check/feed_check.h"
#include "feed/startup.h"
#include "platform/diagnostics.h"
#include "platform/net/curl_picture_fetch.h"
#include "platform/net/http_client.h"
#include "platform/net/remote_pictures.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/libraries.h"
#include "platform/stop_signal.h"
#include "platform/translate.h"

namespace tc {

namespace {

/// The feed's body as the app's request gets it, or nothing when no complete reply came.
std::optional<std::string> fetchFeed(const std::string& url) {
  CurlHttpClient http(feedRequestLimits());
  const RequestId id = http.get(url);
  http.finishAll();
  for (const HttpReply& reply : http.poll())
    if (reply.id == id && reply.complete) return reply.body;
  return std::nullopt;
}

/// The app's fonts, to measure where the news text wraps; null when they cannot be opened,
/// and then that is not checked. `sdl` must outlive them.
std::unique_ptr<SdlFonts> measuringFonts(const SdlLibraries& sdl) {
  if (!sdl.ok()) return nullptr;
  Result<std::unique_ptr<SdlFonts>> fonts = SdlFonts::open();
  return fonts ? std::move(*fonts) : nullptr;
}

/// Whether standard output is a terminal that takes colour: not a pipe, and no NO_COLOR.
bool colourTerminal() {
  const char* noColour = std::getenv("NO_COLOR");
  return ::isatty(STDOUT_FILENO) && !(noColour && *noColour);
}

}  // namespace

std::map<std::string, std::string> refusedPictures(const std::vector<FeedPicture>& pictures) {
  std::map<std::string, std::string> refused;
  std::mutex mutex;
  RemotePictureOptions options;
  options.refused = [&](const std::string& link, const std::string& reason) {
    std::lock_guard lock(mutex);
    refused.emplace(link, reason);
  };
  PictureBudget budget;  // the app's, at a density of 1
  RemotePictures loads(options, budget, std::make_unique<CurlPictureFetch>());
  std::map<std::string, std::size_t> ids;
  for (const FeedPicture& p : pictures)
    if (ids.try_emplace(p.link, ids.size()).second) loads.start(ids.size() - 1, p.link, {});
  loads.waitAll();
  return refused;
}

CheckOutput checkOutput(const Options& o) {
  return {o.format, o.ignore, o.quiet, o.werror, colourTerminal()};
}

int checkFiles(const Options& o) {
  const SdlLibraries sdl(SdlVideo::headless);
  const std::unique_ptr<SdlFonts> fonts = measuringFonts(sdl);
  const CheckRun run{o.checkFiles, o.server, checkOutput(o), fonts.get()};
  return checkFeedFiles(run, std::cin, std::cout);
}

int checkServer(const std::string& server, const CheckOutput& output, std::ostream& out) {
  const std::string url = feedUrl(server);
  const std::optional<std::string> feed = fetchFeed(url);
  if (stopSignal()) return stopStatus();
  if (!feed) {
    reportProblem(formatMessage(tr("cannot fetch the feed {1}"), {url}));
    return 1;
  }
  const SdlLibraries sdl(SdlVideo::headless);
  const std::unique_ptr<SdlFonts> fonts = measuringFonts(sdl);
  std::vector<Diagnostic> diagnostics = checkFeed(*feed, fonts.get());
  const std::vector<FeedPicture> pictures = feedPictures(*feed);
  const std::map<std::string, std::string> refused = refusedPictures(pictures);
  if (stopSignal()) return stopStatus();
  for (const FeedPicture& p : pictures)
    if (auto it = refused.find(p.link); it != refused.end())
      diagnostics.push_back(pictureNotShown(p, it->second));
  sortDiagnostics(diagnostics);
  filterDiagnostics(diagnostics, output);
  const int status = checkStatus(diagnostics, output.werror);
  writeCheckReport({{url, std::move(diagnostics)}}, output, out);
  return status;
}

}  // namespace tc
