// The start as phones live it: the binary headless at real pace, its feed delayed as a slow
// network delays it, around the end of the start screen and well after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <set>
#include <sstream>

#include "support/feed_server.h"
#include "support/headless.h"
#include "support/trace_reader.h"

namespace tc {
namespace {

namespace fs = std::filesystem;
using test::TraceReader;

constexpr const char* kFeedPath = "/tarvikclima/tarvikclimaapp3.ini";

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// The demo publisher's feed as the server sends it.
std::string demoFeedAsServed(const test::FeedServer& server) {
  std::string feed = readAll(TC_SOURCE_DIR "/demo/tarvikclima/tarvikclimaapp3.ini");
  for (size_t at; (at = feed.find("{{BASE}}")) != std::string::npos;)
    feed.replace(at, 8, server.base());
  return feed;
}

/// Whether frame `f` of the trace drew a text that holds `part`.
bool frameDrew(const TraceReader& trace, long long f, const std::string& part) {
  for (const TraceReader::Json* frame : trace.frames()) {
    if (frame->at("frame") != f) continue;
    for (const auto& op : frame->at("ops"))
      if (op.value("op", "") == "text" && op.value("text", "").find(part) != std::string::npos)
        return true;
  }
  return false;
}

/// The first frame that drew a text holding `part`; -1 when none did.
long long firstFrameDrawing(const TraceReader& trace, const std::string& part) {
  for (const TraceReader::Json* frame : trace.frames())
    if (frameDrew(trace, frame->at("frame"), part)) return frame->at("frame");
  return -1;
}

/// A run of its own: a folder, the demo publisher behind a server whose feed is delayed by
/// `delayMs` (and cut off after `cutAt` bytes, when given), and the app at real pace with
/// `extra` arguments.
struct PacedRun {
  PacedRun(int delayMs, const std::vector<std::string>& extra, const std::string& feed = "",
           std::optional<int> cutAt = std::nullopt)
      : server(publisher(feed), faults(delayMs, cutAt), std::nullopt,
               dir.path() / "requests.log") {
    std::vector<std::string> args{"--headless", "--server", server.url(""), "--storage",
                                  (dir.path() / "storage").string(), "--trace", trace()};
    args.insert(args.end(), extra.begin(), extra.end());
    result = test::runHeadless(args);
  }
  static std::vector<std::string> faults(int delayMs, std::optional<int> cutAt) {
    std::vector<std::string> f{std::string(kFeedPath) + "=delay:" + std::to_string(delayMs)};
    if (cutAt) f.push_back(std::string(kFeedPath) + "=cut:" + std::to_string(*cutAt));
    return f;
  }
  /// The demo folder, or a copy of it whose feed is `feed`.
  fs::path publisher(const std::string& feed) {
    if (feed.empty()) return TC_SOURCE_DIR "/demo";
    fs::copy(TC_SOURCE_DIR "/demo", dir.path() / "demo", fs::copy_options::recursive);
    dir.write("demo/tarvikclima/tarvikclimaapp3.ini", feed);
    return dir.path() / "demo";
  }
  std::string trace() const { return (dir.path() / "t.jsonl").string(); }
  std::string copy() const { return readAll(dir.path() / "storage/tarvikclimaapp3.ini"); }
  std::vector<std::string> requests() const {
    return test::readLines((dir.path() / "requests.log").string());
  }

  test::TempDir dir;
  test::FeedServer server;
  test::RunResult result;
};

// A feed that comes just before the start screen ends, just at its end or seconds after it
// fills the whole app: the ticker steps through its towns, every one of its 39 pictures is
// asked for once and the gallery entered after the feed came shows them, and the local copy
// holds the body.
TEST(LateFeed, AFeedThatComesLateStillFillsTheApp) {
  // The menu's satellite button touched in frame 430, once every feed has come; the
  // gallery's pictures are shown by frame 459.
  test::TempDir scripts;
  scripts.write("in.txt", "430 down 240 290\n431 up 240 290\n");
  const std::string input = (scripts.path() / "in.txt").string();
  std::vector<std::future<std::unique_ptr<PacedRun>>> runs;
  const int delays[] = {5850, 5950, 10000};
  for (int delay : delays)
    runs.push_back(std::async(std::launch::async, [delay, input] {
      return std::make_unique<PacedRun>(delay, std::vector<std::string>{"--frames", "460",
                                                                        "--input", input});
    }));
  for (size_t i = 0; i < runs.size(); ++i) {
    const std::unique_ptr<PacedRun> run = runs[i].get();
    const std::string what = "feed delayed " + std::to_string(delays[i]) + " ms";
    ASSERT_EQ(run->result.status, 0) << what << ": " << run->result.stderrText;
    const TraceReader trace(run->trace());
    ASSERT_TRUE(trace.valid()) << what;
    EXPECT_GT(firstFrameDrawing(trace, "Puerto Alcendra"), 180) << what << ": no town shown";
    EXPECT_GT(firstFrameDrawing(trace, "Marisela"), 180) << what << ": the ticker did not step";
    std::multiset<std::string> pictures;
    for (const std::string& path : run->requests())
      if (path.starts_with("/tarvikclima/img/")) pictures.insert(path);
    EXPECT_EQ(pictures.size(), 39u) << what;
    EXPECT_EQ(std::set<std::string>(pictures.begin(), pictures.end()).size(), 39u) << what;
    for (int k = 1; k <= 7; ++k) {
      const TraceReader::Json s = trace.lastImageOp("s" + std::to_string(k));
      ASSERT_FALSE(s.is_null()) << what << ": s" << k << " not drawn";
      EXPECT_GT(s.value("w", 0.0), 0) << what << ": s" << k << " still pending";
    }
    EXPECT_GT(trace.lastImageOp("ban1").value("w", 0.0), 0) << what;
    EXPECT_EQ(run->copy(), demoFeedAsServed(run->server)) << what;
  }
}

// A reply whose transfer ends before the last frame of the start screen is parsed in that
// frame, however large: precarga, in frame 180, starts from its model, and today's weather,
// entered in that frame, shows its towns at once. One that ends seconds after it shows them
// only later. A feed of 4 MB takes longer than a frame to parse.
TEST(LateFeed, AReplyBeforeTheLastFrameOfInicioIsParsedInIt) {
  std::string big = readAll(TC_SOURCE_DIR "/demo/tarvikclima/tarvikclimaapp3.ini") + "[RELLENO]\n";
  for (int k = 0; big.size() < 4'000'000; ++k)
    big += "r" + std::to_string(k) + "=" + std::string(90, 'x') + "\n";
  struct Row {
    int delayMs;
    bool big;
    bool atOnce;  ///< the towns show in frame 180
  };
  // The transfer begins with the first frame and a body of 4 MB takes a few frames to read,
  // so the rows that must make frame 179 leave room for a busy machine.
  const Row rows[] = {{5000, false, true}, {5800, false, true}, {7500, false, false},
                      {5000, true, true},  {5500, true, true},  {7500, true, false}};
  std::vector<std::future<std::unique_ptr<PacedRun>>> runs;
  for (const Row& row : rows)
    runs.push_back(std::async(std::launch::async, [row, &big] {
      return std::make_unique<PacedRun>(
          row.delayMs, std::vector<std::string>{"--frames", "300", "--start", "clima_hoy"},
          row.big ? big : "");
    }));
  for (size_t i = 0; i < runs.size(); ++i) {
    const std::unique_ptr<PacedRun> run = runs[i].get();
    const Row& row = rows[i];
    const std::string what = std::string(row.big ? "4 MB" : "small") + " feed delayed " +
                             std::to_string(row.delayMs) + " ms";
    ASSERT_EQ(run->result.status, 0) << what << ": " << run->result.stderrText;
    const TraceReader trace(run->trace());
    EXPECT_EQ(frameDrew(trace, 180, "Puerto Alcendra"), row.atOnce) << what;
    EXPECT_TRUE(frameDrew(trace, 299, "Puerto Alcendra")) << what;
  }
}

// A reply that is not complete shows the reminder whenever it comes, also after the start
// screen, and leaves no local copy.
TEST(LateFeed, AReplyThatIsNotCompleteShowsTheReminderAfterTheStartScreenToo) {
  PacedRun run(7000, {"--frames", "240", "--start", "clima_hoy"}, "", 5);
  ASSERT_EQ(run.result.status, 0) << run.result.stderrText;
  const std::vector<std::string> dialogs = TraceReader(run.trace()).events("dialog");
  ASSERT_EQ(dialogs.size(), 1u);
  const long long frame = std::stoll(dialogs[0]);
  EXPECT_GT(frame, 180);
  EXPECT_EQ(dialogs[0], TraceReader::event(frame,
      "Te recordamos usar WI-FI para mejorar la experiencia#Tarvik Clima"));
  EXPECT_FALSE(fs::exists(run.dir.path() / "storage/tarvikclimaapp3.ini"));
}

}  // namespace
}  // namespace tc
