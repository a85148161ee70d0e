#include "check/check_command.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "check/feed_check.h"
#include "platform/budgets.h"
#include "platform/diagnostics.h"
#include "platform/safe_text.h"
#include "platform/translate.h"

namespace tc {

namespace {

/// Up to one byte more than the app takes of a feed: enough to tell that it is too large.
std::string readCapped(std::istream& in) {
  std::string bytes(kMaxBodyBytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

/// The feed in `file` ("-": `in`), or nothing when it cannot be read.
std::optional<std::string> readFeed(const std::string& file, std::istream& in) {
  if (file == "-") {
    std::string bytes = readCapped(in);
    if (in.bad()) return std::nullopt;
    return bytes;
  }
  std::error_code ec;
  std::ifstream stream(file, std::ios::binary);
  if (!std::filesystem::is_regular_file(file, ec) || !stream) return std::nullopt;
  std::string bytes = readCapped(stream);
  if (stream.bad()) return std::nullopt;
  return bytes;
}

/// "{{BASE}}" replaced by `base`, as the publisher's server serves the feed.
std::string withBase(std::string_view feed, const std::string& base) {
  constexpr std::string_view kBase = "{{BASE}}";
  std::string out;
  for (size_t at; (at = feed.find(kBase)) != std::string_view::npos;) {
    out.append(feed.substr(0, at)).append(base);
    feed.remove_prefix(at + kBase.size());
  }
  return out.append(feed);
}

}  // namespace

int checkFeedFiles(const CheckRun& run, std::istream& in, std::ostream& out) {
  int status = 0;
  std::vector<CheckedFeed> feeds;
  for (const std::string& file : run.files) {
    const std::optional<std::string> bytes = readFeed(file, in);
    if (!bytes) {
      reportProblem(formatMessage(tr("cannot read the feed {1}"), {terminalSafe(file)}));
      status = 2;
      continue;
    }
    std::vector<Diagnostic> ds =
        checkFeed(run.base.empty() ? *bytes : withBase(*bytes, run.base), run.fonts);
    filterDiagnostics(ds, run.output);
    status = std::max(status, checkStatus(ds, run.output.werror));
    feeds.push_back({file == "-" ? "<stdin>" : file, std::move(ds)});
  }
  writeCheckReport(feeds, run.output, out);
  return status;
}

}  // namespace tc
