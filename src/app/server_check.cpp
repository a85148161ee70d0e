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
#include "platform/net/transfer.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/libraries.h"
#include "platform/stop_signal.h"
#include "platform/translate.h"
#include "platform/url.h"

namespace tc {

namespace {

/// The feed's body as the app's request gets it, or nothing when no complete reply came.
std::optional<std::string> fetchFeed(const std::string& url) {
  CurlHttpClient http(feedRequestLimits());
  const RequestId id = http.get(url);
  http.finishAll();
  // An incomplete reply is passed over, so a body cut short is not checked as if it were the whole
  // feed.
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

/// Whether the server of `link` answers a picture request from the page at `origin` with an
/// Access-Control-Allow-Origin that lets the page read it (`origin` or "*"); also true when
/// no answer comes, since then the picture shows nowhere and its error says so. Only the
/// answer's headers are read: the body is cut off at its first byte.
bool allowsOrigin(const WebLink& link, const std::string& origin) {
  BodyBuffer body;
  body.limit = 0;
  const TransferLimits limits{.total = std::chrono::seconds(20)};
  CURL* easy = newTransfer(link.text, link.parts.https(), &body, limits);
  if (!easy) return true;
  const std::string header = "Origin: " + origin;
  curl_slist* headers = curl_slist_append(nullptr, header.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_perform(easy);
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  curl_header* allow = nullptr;  // of the last answer, after any redirect
  const bool found = curl_easy_header(easy, "Access-Control-Allow-Origin", 0, CURLH_HEADER, -1,
                                      &allow) == CURLHE_OK;
  const bool allowed = status == 0 || (found && (std::string_view(allow->value) == origin ||
                                                 std::string_view(allow->value) == "*"));
  curl_easy_cleanup(easy);
  curl_slist_free_all(headers);
  return allowed;
}

/// A note for each host of another origin than the feed's URL `feedAt` whose pictures the web
/// page cannot read, at the first of its pictures that the desktop app shows (those that
/// show nowhere have their error already). One request for each such host.
std::vector<Diagnostic> picturesOnlyOnDesktop(const std::string& feedAt,
                                              const std::vector<FeedPicture>& pictures,
                                              const std::map<std::string, std::string>& refused) {
  const std::optional<WebUrl> feed = parseWebUrl(feedAt);
  if (!feed) return {};
  const std::string origin = originOf(*feed);
  std::map<std::string, std::pair<const FeedPicture*, WebLink>> firstOfHost;
  for (const FeedPicture& p : pictures) {
    const std::optional<WebLink> link = webLink(p.link);
    if (!link || refused.contains(p.link)) continue;
    const std::string host = originOf(link->parts);
    if (host == origin) continue;
    auto [it, added] = firstOfHost.try_emplace(host, &p, *link);
    if (!added && p.at.line < it->second.first->at.line) it->second = {&p, *link};
  }
  std::vector<Diagnostic> notes;
  for (const auto& [host, first] : firstOfHost) {
    if (stopSignal() || allowsOrigin(first.second, origin)) continue;
    Diagnostic d = first.first->at;
    d.severity = Severity::note;
    d.rule = "picture-host-no-cors";
    d.message = formatMessage(tr("{1}: the pictures from {2} show in the desktop app but not in "
                                 "the web page: that server sends no "
                                 "Access-Control-Allow-Origin for {3}"),
                              {first.first->key, host, origin});
    notes.push_back(std::move(d));
  }
  return notes;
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
  for (Diagnostic& d : picturesOnlyOnDesktop(url, pictures, refused))
    diagnostics.push_back(std::move(d));
  if (stopSignal()) return stopStatus();
  sortDiagnostics(diagnostics);
  filterDiagnostics(diagnostics, output);
  const int status = checkStatus(diagnostics, output.werror);
  writeCheckReport({{url, std::move(diagnostics)}}, output, out);
  return status;
}

}  // namespace tc
