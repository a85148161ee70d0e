// The app under bad input and faults, end to end: the real binary, headless, against the
// loopback feed server with one fault per case. Each case checks what the user sees (the
// trace), what is stored (the local copy), the exit, the time and the peak memory.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "child.h"
#include "pictures.h"
#include "small_disk.h"
#include "support/feed_server.h"
#include "support/picture_bytes.h"
#include "support/trace_reader.h"

namespace tc {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kFeedPath = "/tarvikclima/tarvikclimaapp3.ini";
constexpr const char* kCopy = "tarvikclimaapp3.ini";
constexpr const char* kReminder = "Te recordamos usar WI-FI para mejorar la experiencia#Tarvik Clima";
/// The local copy that an earlier run left; a reply that is not complete must keep it.
constexpr const char* kOldCopy = "[SYS]\nestado=Copia anterior\n";

/// Peak resident memory allowed to the app in every case. The address sanitizer's shadow
/// memory and quarantine take several times what the app itself holds.
constexpr long kMaxRssKb = test::memoryBudgetKb(400 * 1024);
/// No case may run longer; the slowest, a stalled reply, ends after the client's 5 s abort.
constexpr auto kRunLimit = 45s;

/// A touch of one frame at (x, y), as the input script gives it.
std::string press(int frame, int x, int y) {
  const std::string at = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
  return std::to_string(frame) + " down" + at + std::to_string(frame + 1) + " up" + at;
}

// The menu's buttons of today's weather, the satellite pictures and the news, touched as
// soon as the menu shows.
const std::string kToClimaHoy = press(185, 84, 290);
const std::string kToSatelite = press(185, 240, 290);
const std::string kToNoticias = press(185, 240, 474);

/// The publisher's feed of every case unless the case changes it: three towns shown of four,
/// satellite pictures on the same server, and http and https social links.
std::string baseFeed() {
  return "[SYS]\nestado=Valle Tarvik\nnick=TK\n"
         "link1={{BASE}}/tarvikclima/img/ban1.png\nlink2={{BASE}}/tarvikclima/img/ban2.png\n"
         "controlbaners=1\n"
         "social1=https://tarvik.example/uno\nsocial2=http://tarvik.example/dos\n"
         "social3=https://tarvik.example/tres\nsocial4=https://tarvik.example/cuatro\n"
         "social5=https://tarvik.example/cinco\n"
         "[P]\nsolmaforo=7\ndespliega=3\n"
         "cd1=Norte\nt1=21\ncielo1=1\nuv1=UV\nfps1=FPS 30\n"
         "cd2=Sur\nt2=25\ncielo2=2\ncd3=Este\nt3=19\ncielo3=6\ncd4=Oeste\nt4=17\ncielo4=s\n"
         "[SAT]\ncabecera1=Satelite uno\nlink1={{BASE}}/tarvikclima/img/s1.png\nstrech1=50\n"
         "cabecera2=Satelite dos\nlink2={{BASE}}/tarvikclima/img/s2.png\nstrech2=50\n";
}

/// `feed` with the first line that starts with `key=` after `section` replaced by `line`.
std::string withLine(std::string feed, const std::string& key, const std::string& line,
                     const std::string& section = "") {
  const size_t at = feed.find("\n" + key + "=", feed.find(section));
  if (at == std::string::npos) return feed;
  const size_t end = feed.find('\n', at + 1);
  return feed.replace(at + 1, end - at - 1, line);
}

/// A feed of the base feed with 10,000 sections after it.
std::string tenThousandSections() {
  std::string feed = baseFeed();
  for (int i = 0; i < 10000; ++i)
    feed += "[SECCION" + std::to_string(i) + "]\nclave=valor " + std::to_string(i) + "\n";
  return feed;
}

std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The body the server sends for `feed`: its "{{BASE}}" replaced by the server's address.
std::string servedBody(std::string feed, const test::FeedServer& server) {
  for (size_t at; (at = feed.find("{{BASE}}")) != std::string::npos;)
    feed.replace(at, 8, server.base());
  return feed;
}

/// What the local copy must hold after the run.
enum class Stored { old, served, html500 };

struct FaultCase {
  const char* name;
  std::string feed = baseFeed();                  ///< served at the feed path
  std::vector<std::string> faults;                ///< the server's fault switches
  std::vector<std::pair<std::string, std::string>> files;  ///< more files of the publisher
  std::string input;                              ///< the input script
  long long frames = 200;
  bool refused = false;       ///< point the app at a port where nobody listens
  bool readOnlyStorage = false;
  bool fullStorage = false;  ///< the storage folder on a disk with no room left
  bool paced = false;  ///< frames at the real rate: replies come whenever they come
  std::string errorLine;  ///< a text that standard error must hold; "": any
  std::vector<std::string> dialogs;  ///< "FRAME text", as TraceReader::event gives them
  Stored stored = Stored::served;
  std::vector<std::string> urls;     ///< open_url events, as TraceReader::event gives them
  std::vector<std::string> screens = {"0 inicio", "180 precarga", "180 Menu"};
  std::vector<std::string> drawn;     ///< texts that some frame drew
  std::vector<std::string> notDrawn;  ///< texts that no frame drew
  /// Satellite pictures: name and the drawn width and height, "w h" ("0 0" when none shows).
  std::vector<std::pair<std::string, std::string>> pictures;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

std::vector<std::string> dialogAt(long long frame, const std::string& text) {
  return {test::TraceReader::event(frame, text)};
}

/// A case whose satellite slot 2 links to `link`, visited on the satellite screen: slot 1's
/// picture shows at half its size, slot 2's shows nothing.
FaultCase pictureCase(const char* name, const std::string& link,
                      std::vector<std::pair<std::string, std::string>> files = {},
                      std::vector<std::string> faults = {}, std::string size2 = "0 0") {
  FaultCase c;
  c.name = name;
  c.feed = withLine(baseFeed(), "link2", "link2=" + link, "[SAT]");
  c.files = std::move(files);
  c.faults = std::move(faults);
  c.input = kToSatelite;
  c.screens.push_back("185 satelite");
  c.drawn = {"Satelite uno", "Satelite dos"};
  c.pictures = {{"s1", "234 170"}, {"s2", size2}};
  return c;
}

/// A case that serves `feed` and shows its forecast list on clima_hoy.
FaultCase forecastCase(const char* name, std::string feed, std::vector<std::string> drawn,
                       std::vector<std::string> notDrawn = {}) {
  FaultCase c;
  c.name = name;
  c.feed = std::move(feed);
  c.input = kToClimaHoy;
  c.screens.push_back("185 clima_hoy");
  c.drawn = std::move(drawn);
  c.notDrawn = std::move(notDrawn);
  return c;
}

/// A case whose reply is not complete: the reminder, the old copy, nothing of the feed shown.
FaultCase incompleteCase(const char* name, std::vector<std::string> faults,
                         std::string feed = baseFeed()) {
  FaultCase c = forecastCase(name, std::move(feed), {}, {"Norte TK", "Valle Tarvik"});
  c.faults = std::move(faults);
  c.stored = Stored::old;
  c.dialogs = dialogAt(1, kReminder);
  return c;
}

/// A case that shows the forecast list of a feed with `despliega` replaced.
FaultCase despliegaCase(const char* name, const std::string& value,
                        std::vector<std::string> drawn, std::vector<std::string> notDrawn) {
  return forecastCase(name, withLine(baseFeed(), "despliega", "despliega=" + value),
                      std::move(drawn), std::move(notDrawn));
}

/// A case that shows satellite slot 1 at the scale `strech`; `size` its drawn size.
FaultCase strechCase(const char* name, const std::string& strech, const std::string& size) {
  FaultCase c = pictureCase(name, "{{BASE}}/tarvikclima/img/s2.png", {}, {}, "234 150");
  c.feed = withLine(c.feed, "strech1", "strech1=" + strech);
  c.pictures = {{"s1", size}};
  return c;
}

/// Holds each of the five bottom-bar icons for two frames, one after another, from frame 190.
std::string holdSocialIcons() {
  const int xs[5] = {40, 120, 184, 264, 344};  // logo2, play, face, youtube, tweet
  std::string script;
  for (int i = 0; i < 5; ++i) {
    const std::string f = std::to_string(190 + 3 * i), x = std::to_string(xs[i]);
    script += f + " down " + x + " 788\n" + std::to_string(190 + 3 * i + 2) + " up " + x +
              " 788\n";
  }
  return script;
}

/// A case whose five social links are `links`, each icon held for two frames on the menu.
FaultCase socialCase(const char* name, const std::vector<std::string>& links,
                     std::vector<std::string> urls) {
  FaultCase c;
  c.name = name;
  for (int i = 0; i < 5; ++i) {
    const std::string key = "social" + std::to_string(i + 1);
    c.feed = withLine(c.feed, key, key + "=" + links[i]);
  }
  c.input = holdSocialIcons();
  c.frames = 210;
  c.urls = std::move(urls);
  return c;
}

std::vector<std::string> twice(long long frame, const std::string& url) {
  return {test::TraceReader::event(frame, url), test::TraceReader::event(frame + 1, url)};
}

/// A case whose top banner picture `ban1` and bottom-bar picture `ban2` meet `faults`: the
/// satellite screen is visited and left by a hold on its top banner, which shows its own image
/// while the bank's is not there.
FaultCase bannerCase(const char* name, std::vector<std::string> faults,
                     std::vector<std::pair<std::string, std::string>> pictures) {
  FaultCase c;
  c.name = name;
  c.faults = std::move(faults);
  c.input = kToSatelite + "190 down 240 40\n191 up 240 40\n";
  c.screens.insert(c.screens.end(), {"185 satelite", "190 Menu"});
  c.pictures = std::move(pictures);
  return c;
}

std::vector<FaultCase> cases() {
  const std::string img = "/tarvikclima/img/", feedFault = std::string(kFeedPath) + "=";
  const std::string sourcePng = fileText(fs::path(TC_SOURCE_DIR) / "demo/tarvikclima/img/s2.png");
  const std::string latin1 = withLine(withLine(baseFeed(), "cd1", "cd1=Pe\xF1" "as"), "estado",
                                      "estado=Regi\xF3n Norte");
  // A UTF-8 feed with one Latin-1 letter pasted into it.
  const std::string strayByte = withLine(withLine(baseFeed(), "cd1", "cd1=Pe\xF1" "as"),
                                         "estado", "estado=Regi\u00F3n Norte");
  const std::string longLine(1 << 20, 'x');
  const std::string nul = withLine(baseFeed(), "cd2", std::string("cd2=S\0ur", 8)) +
                          "[NOTICIA]\nl1=" + longLine + "\nl2=fin\n";
  // The news screen draws the long line, then Back and the forecast list after the NUL.
  FaultCase nulAndLongLine = forecastCase("NulBytesAndAMegabyteLine", nul,
                                          {std::string("S\0ur TK", 7), "Este TK", longLine});
  nulAndLongLine.input = kToNoticias + "195 back\n" + press(200, 84, 290);
  nulAndLongLine.screens = {"0 inicio", "180 precarga", "180 Menu", "185 notisias_semanales2",
                            "195 Menu", "200 clima_hoy"};
  nulAndLongLine.frames = 210;
  // At the real frame rate the frames go on while the reply stalls; inicio ends before the
  // client gives up on it, and the reply that then ends is dropped without a dialog.
  FaultCase stalledPaced = incompleteCase("StalledReplyAtTheFrameRate", {feedFault + "stall:16"});
  stalledPaced.paced = true;
  stalledPaced.dialogs = {};
  // A server that takes 5.5 s to its first byte, at the real frame rate: the reply is there
  // before inicio's 180 frames (6 s) end, and the menu shows the feed.
  FaultCase slowFirstByte = forecastCase("FirstByteAfterFiveAndAHalfSeconds", baseFeed(),
                                         {"Norte TK", "Este TK", "Valle Tarvik"});
  slowFirstByte.faults = {feedFault + "delay:5500"};
  slowFirstByte.paced = true;
  // Three seconds for the banner pictures at the real frame rate: pending at frame 190, there
  // by the end.
  FaultCase bannerDelayed =
      bannerCase("BannerPicturesDelayed", {img + "ban1.png=delay:3000", img + "ban2.png=delay:3000"},
                 {{"baner_return2", "480 90"}, {"ban1", "480 90"}, {"ban2", "64 24"}});
  bannerDelayed.paced = true;
  bannerDelayed.frames = 330;
  bannerDelayed.dialogs = {"\"\""};  // the notice, which this feed leaves empty, comes by then
  // A feed sent gzip-encoded is shown, and its local copy is the feed, not the gzip bytes.
  FaultCase gzipped = forecastCase("GzippedFeed", baseFeed(), {"Norte TK", "Valle Tarvik"});
  gzipped.faults = {feedFault + "gzip"};
  FaultCase gzipBomb = incompleteCase("GzipBomb", {feedFault + "size:268435456", feedFault + "gzip"});
  FaultCase refused = incompleteCase("RefusedConnection", {});
  refused.refused = true;
  FaultCase status500 =
      forecastCase("Status500WithHtml", baseFeed(), {}, {"Valle Tarvik", "Norte TK"});
  status500.faults = {feedFault + "status:500"};
  status500.stored = Stored::html500;
  // A copy that cannot be written loses nothing of the reply, and standard error says why.
  FaultCase readOnly = forecastCase("ReadOnlyStorage", baseFeed(), {"Norte TK", "Valle Tarvik"});
  readOnly.readOnlyStorage = true;
  readOnly.stored = Stored::old;
  readOnly.errorLine = "cannot write ";
  FaultCase full = readOnly;
  full.name = "FullStorage";
  full.readOnlyStorage = false;
  full.fullStorage = true;
  full.errorLine = "No space left on device";
  return {
      incompleteCase("CutOffMidBody", {feedFault + "cut:40"}),
      incompleteCase("StalledReply", {feedFault + "stall:16"}),
      stalledPaced,
      gzipped,
      gzipBomb,
      slowFirstByte,
      incompleteCase("GigabyteBody", {feedFault + "size:1073741824"}),
      incompleteCase("BodyNull", {}, "null"),
      refused,
      status500,
      forecastCase("Latin1Feed", latin1, {"Pe\u00F1as TK", "Regi\u00F3n Norte"}),
      forecastCase("Utf8FeedWithOneStrayByte", strayByte, {"Pe\u00F1as TK", "Regi\u00F3n Norte"}),
      nulAndLongLine,
      forecastCase("TenThousandSections", tenThousandSections(),
                   {"Norte TK", "Este TK", "Valle Tarvik"}, {"Oeste TK"}),
      despliegaCase("DespliegaHuge", "1e308", {"Norte TK", "Oeste TK"}, {}),
      despliegaCase("DespliegaNegative", "-5", {"Valle Tarvik"}, {"Norte TK"}),
      despliegaCase("DespliegaNotANumber", "abc", {"Valle Tarvik"}, {"Norte TK"}),
      despliegaCase("DespliegaNan", "nan", {"Valle Tarvik"}, {"Norte TK"}),
      strechCase("StrechZero", "0", "0 0"),
      strechCase("StrechNegative", "-100", "-468 -340"),
      strechCase("StrechHuge", "1e9", "4680000000 3400000000"),
      pictureCase("ImageLinkToLocalFile", "file:///etc/passwd"),
      // Links as publishers write them: a blank left at the end, a blank inside a name.
      pictureCase("ImageLinkWithTrailingBlanks", "{{BASE}}" + img + "s2.png  ", {}, {}, "234 150"),
      pictureCase("ImageLinkWithABlankInside", "{{BASE}}" + img + "s 2.png",
                  {{"tarvikclima/img/s 2.png", sourcePng}}, {}, "234 150"),
      pictureCase("ImageRedirectToLocalFile", "{{BASE}}" + img + "s2.png", {},
                  {img + "s2.png=redirect:file:///etc/passwd"}),
      pictureCase("TruncatedPng", "{{BASE}}" + img + "cut.png",
                  {{"tarvikclima/img/cut.png", sourcePng.substr(0, sourcePng.size() / 2)}}),
      pictureCase("PngDeclaring60000Square", "{{BASE}}" + img + "huge.png",
                  {{"tarvikclima/img/huge.png", test::pngDeclaring(60000, 60000)}}),
      pictureCase("JpegHidingItsSize", "{{BASE}}" + img + "hiding.jpg",
                  {{"tarvikclima/img/hiding.jpg", test::jpegHidingItsSize()}}),
      pictureCase("GifHidingItsSize", "{{BASE}}" + img + "hiding.gif",
                  {{"tarvikclima/img/hiding.gif", test::gifHidingItsSize()}}),
      pictureCase("GifOf2000Frames", "{{BASE}}" + img + "many.gif",
                  {{"tarvikclima/img/many.gif", test::gifOfFrames(2000)}}, {}, "0.5 0.5"),
      socialCase("SocialLinksUnsafe",
                 {"", "javascript:alert(1)", "file:///etc/passwd",
                  "; touch /tmp/tc_pwned #$(id)`id`|sh", "https://tarvik.example/cinco"},
                 twice(202, "https://tarvik.example/cinco")),
      socialCase("SocialLinksHttpAndHttps",
                 {"http://tarvik.example/uno", "https://tarvik.example/dos", "", "", ""},
                 {test::TraceReader::event(190, "http://tarvik.example/uno"),
                  test::TraceReader::event(191, "http://tarvik.example/uno"),
                  test::TraceReader::event(193, "https://tarvik.example/dos"),
                  test::TraceReader::event(194, "https://tarvik.example/dos")}),
      readOnly,
      bannerDelayed,
      bannerCase("BannerPicturesFailed", {img + "ban1.png=status:404", img + "ban2.png=status:404"},
                 {{"baner_return2", "480 90"}, {"baner1", "480 90"}, {"logo2", "64 24"}}),
      full,
  };
}

/// Makes a folder immutable for as long as this lives, where the file system allows it.
class ImmutableFolder {
 public:
  explicit ImmutableFolder(const fs::path& dir) : dir_(dir) {
    ok_ = std::system(("chattr +i '" + dir_.string() + "' 2>/dev/null").c_str()) == 0;
  }
  ~ImmutableFolder() {
    if (ok_) std::system(("chattr -i '" + dir_.string() + "'").c_str());
  }
  bool ok() const { return ok_; }

 private:
  fs::path dir_;
  bool ok_ = false;
};

/// A port on 127.0.0.1 where nobody listens: one the feed server had, after it stopped.
int refusedPort() {
  test::TempDir empty;
  return test::FeedServer(empty.path()).port();
}

class FaultMatrix : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultMatrix, UserViewStorageExitAndMemory) {
  const FaultCase& c = GetParam();
  test::TempDir publisher, work;
  publisher.write(fs::path("tarvikclima/tarvikclimaapp3.ini").string(), c.feed);
  fs::create_directories(publisher.path() / "tarvikclima/img");
  for (const char* name : {"ban1.png", "ban2.png", "s1.png", "s2.png"})
    fs::copy_file(fs::path(TC_SOURCE_DIR) / "demo/tarvikclima/img" / name,
                  publisher.path() / "tarvikclima/img" / name);
  for (const auto& [file, bytes] : c.files) publisher.write(file, bytes);
  std::optional<test::FullDisk> disk;
  if (c.fullStorage && !disk.emplace(work.path() / "disk").ok())
    GTEST_SKIP() << "this process may not mount a small file system to fill";
  const fs::path storage = work.path() / (c.fullStorage ? "disk/storage" : "storage");
  const fs::path trace = work.path() / "trace.jsonl";
  work.write(fs::relative(storage / kCopy, work.path()), kOldCopy);
  if (disk) disk->fill();
  work.write("input.txt", c.input);

  test::FeedServer server(publisher.path(), c.faults);
  const std::string base =
      c.refused ? "http://127.0.0.1:" + std::to_string(refusedPort()) : server.base();
  std::optional<ImmutableFolder> frozen;
  if (c.readOnlyStorage && !frozen.emplace(storage).ok())
    GTEST_SKIP() << "this file system cannot make the storage folder read-only (chattr +i)";

  std::vector<std::string> args = {"--headless", "--frames", std::to_string(c.frames),
                                   "--trace", trace.string(), "--storage", storage.string(),
                                   "--server", base, "--input",
                                   (work.path() / "input.txt").string()};
  if (!c.paced) args.push_back("--fast");
  const test::ChildRun run = test::runChild(args, kRunLimit);

  EXPECT_FALSE(run.timedOut) << "still running after " << run.seconds << " s";
  EXPECT_EQ(run.signal, 0) << run.stderrText;
  EXPECT_EQ(run.status, 0) << run.stderrText;
  EXPECT_LT(run.maxRssKb, kMaxRssKb) << "peak memory in KiB";
  if (!c.errorLine.empty()) {
    EXPECT_NE(run.stderrText.find(c.errorLine), std::string::npos) << run.stderrText;
  }
  RecordProperty("peak_rss_kib", std::to_string(run.maxRssKb));

  const std::string served = servedBody(c.feed, server);
  const std::string copy = fileText(storage / kCopy);
  switch (c.stored) {
    case Stored::old: EXPECT_EQ(copy, kOldCopy); break;
    case Stored::served: EXPECT_TRUE(copy == served) << "the local copy differs from the body"; break;
    case Stored::html500: EXPECT_EQ(copy, "<html><body><h1>Error 500</h1></body></html>\n"); break;
  }
  for (const fs::directory_entry& e : fs::directory_iterator(storage))
    EXPECT_EQ(e.path().filename(), kCopy) << "a stray file in the app's storage";

  const test::TraceReader t(trace.string());
  ASSERT_FALSE(t.empty());
  ASSERT_TRUE(t.valid()) << "the trace is not JSON Lines";
  std::vector<std::string> screens;
  for (const std::string& s : c.screens) {
    const size_t blank = s.find(' ');
    screens.push_back(test::TraceReader::event(std::stoll(s.substr(0, blank)),
                                               s.substr(blank + 1)));
  }
  EXPECT_EQ(t.events("screen"), screens);
  EXPECT_EQ(t.events("dialog", !c.paced), c.dialogs);
  EXPECT_EQ(t.events("open_url"), c.urls);
  for (const std::string& text : c.drawn) EXPECT_TRUE(t.drewText(text)) << text;
  for (const std::string& text : c.notDrawn) EXPECT_FALSE(t.drewText(text)) << text;
  for (const auto& [name, size] : c.pictures) {
    const test::TraceReader::Json op = t.lastImageOp(name);
    ASSERT_FALSE(op.empty()) << name << " was never drawn";
    EXPECT_EQ(test::TraceReader::member(op, "w") + " " + test::TraceReader::member(op, "h"),
              size)
        << op;
  }
  EXPECT_FALSE(fs::exists("/tmp/tc_pwned"));
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultMatrix, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<FaultCase>& p) {
                           return std::string(p.param.name);
                         });

// A run killed while it replaces the local copy leaves the old copy or the new one, never a
// torn one, and the next run clears what the killed one left.
TEST(KilledWriter, TheLocalCopyIsOldOrNewNeverTorn) {
  test::TempDir publisher, work;
  // Near the most a reply may hold, so that writing the copy takes a while.
  const std::string written = baseFeed() + "[NOTICIA]\nl1=" + std::string(3 << 20, 'n') + "\n";
  publisher.write("tarvikclima/tarvikclimaapp3.ini", written);
  test::FeedServer server(publisher.path());
  const std::string feed = servedBody(written, server);
  const fs::path storage = work.path() / "storage";
  work.write(fs::path("storage") / kCopy, kOldCopy);
  const std::vector<std::string> args = {"--headless", "--fast", "--frames", "3",
                                         "--storage", storage.string(), "--server",
                                         server.base()};
  std::mt19937 random(20240607);
  int old = 0, fresh = 0;
  for (int i = 0; i < 24; ++i) {
    const auto killAt = std::chrono::steady_clock::now() +
                        std::chrono::microseconds(random() % 400000);
    test::ChildRun run = test::waitChild(test::startChild(args, 2), 20s, [&] {
      return std::chrono::steady_clock::now() > killAt;
    });
    ASSERT_FALSE(run.timedOut);
    const std::string copy = fileText(storage / kCopy);
    ASSERT_TRUE(copy == kOldCopy || copy == feed) << "torn copy of " << copy.size() << " bytes";
    copy == kOldCopy ? ++old : ++fresh;
    if (copy == feed) work.write(fs::path("storage") / kCopy, kOldCopy);
  }
  RecordProperty("old_copies", old);
  RecordProperty("new_copies", fresh);
  const test::ChildRun clean = test::runChild(args, 20s);
  EXPECT_EQ(clean.status, 0) << clean.stderrText;
  EXPECT_EQ(fileText(storage / kCopy), feed);
  for (const fs::directory_entry& e : fs::directory_iterator(storage))
    EXPECT_EQ(e.path().filename(), kCopy) << "a temporary left behind";
}

// Two runs on one storage folder, started together: neither removes the other's write under
// way, both store the feed without a failure and both show it.
TEST(SharedStorage, TwoRunsStartedTogetherBothShowTheFeed) {
  test::TempDir publisher, work;
  // A large feed, so that each run's write of the copy takes a while.
  const std::string written = baseFeed() + "[NOTICIA]\nl1=" + std::string(3 << 20, 'n') + "\n";
  publisher.write("tarvikclima/tarvikclimaapp3.ini", written);
  test::FeedServer server(publisher.path());
  const fs::path storage = work.path() / "storage";
  auto args = [&](int run) {
    // The ticker shows town 1 from frame 210 on.
    return std::vector<std::string>{"--headless", "--fast", "--frames", "212", "--storage",
                                    storage.string(), "--server", server.base(), "--trace",
                                    (work.path() / ("trace" + std::to_string(run))).string()};
  };
  // The second starts up to 0.4 s after the first, so that over the rounds its start falls
  // in every phase of the first one's run, its write of the copy among them.
  std::mt19937 random(20261224);
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto lag = std::chrono::microseconds(random() % 400000);
    std::vector<std::future<test::ChildRun>> runs;
    for (int run = 0; run < 2; ++run)
      runs.push_back(std::async(std::launch::async, [&, run] {
        if (run == 1) std::this_thread::sleep_for(lag);
        return test::runChild(args(run), 30s);
      }));
    for (int run = 0; run < 2; ++run) {
      const test::ChildRun r = runs[run].get();
      ASSERT_EQ(r.status, 0) << r.stderrText;
      EXPECT_EQ(r.stderrText.find("cannot write"), std::string::npos) << r.stderrText;
      EXPECT_TRUE(test::TraceReader((work.path() / ("trace" + std::to_string(run))).string())
                      .drewText("Norte TK"))
          << "run " << run << " did not show the feed";
    }
    EXPECT_EQ(fileText(storage / kCopy), servedBody(written, server));
  }
}

}  // namespace
}  // namespace tc
