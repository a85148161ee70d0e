#include "app/server_check.h"

#include <iostream>
#include <map>
#include <mutex>

#include "app/plan.h"
#include "check/feed_check.h"
#include "feed/startup.h"
#include "platform/diagnostics.h"
#include "platform/net/http_client.h"
#include "platform/net/image_loader.h"
#include "platform/sdl/libraries.h"
#include "platform/sdl/renderer.h"
#include "platform/stop_signal.h"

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

/// The reason each link that shows no picture gives, by link. The loader starts every
/// download at once and settles each link once.
std::map<std::string, std::string> refusedPictures(const std::vector<FeedPicture>& pictures,
                                                   std::string* error) {
  std::map<std::string, std::string> refused;
  SdlLibraries sdl(true);
  std::unique_ptr<SdlRenderer> renderer = sdl.ok() ? SdlRenderer::offscreen(error) : nullptr;
  if (!renderer) {
    if (error->empty()) *error = "cannot start SDL: " + SdlLibraries::error();
    return refused;
  }
  std::mutex mutex;
  RemoteImageOptions options;
  options.refused = [&](const std::string& link, const std::string& reason) {
    std::lock_guard lock(mutex);
    refused.emplace(link, reason);
  };
  RemoteImageLoader loader(renderer->sdl(), options);
  std::vector<ImagePtr> handles;
  for (const FeedPicture& p : pictures) handles.push_back(loader.load(p.link, p.name, {}));
  loader.finishAll();
  return refused;
}

}  // namespace

int checkServer(const std::string& server, bool werror, std::ostream& out) {
  const std::string url = feedUrl(server);
  const std::optional<std::string> feed = fetchFeed(url);
  if (stopSignal()) return stopStatus();
  if (!feed) {
    reportProblem("cannot fetch the feed " + url);
    return 1;
  }
  std::vector<Diagnostic> diagnostics = checkFeed(*feed);
  const std::vector<FeedPicture> pictures = feedPictures(*feed);
  std::string error;
  const std::map<std::string, std::string> refused = refusedPictures(pictures, &error);
  if (stopSignal()) return stopStatus();
  if (!error.empty()) {
    reportProblem(error);
    return 1;
  }
  for (const FeedPicture& p : pictures)
    if (auto it = refused.find(p.link); it != refused.end())
      diagnostics.push_back(pictureNotShown(p, it->second));
  sortDiagnostics(diagnostics);
  for (const Diagnostic& d : diagnostics) out << formatDiagnostic(url, d) << "\n";
  return checkStatus(diagnostics, werror);
}

}  // namespace tc
