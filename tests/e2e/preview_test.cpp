// tarvik-clima --preview of the demo: one PNG per screen step and an index.html that a real
// browser opens and shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/net/picture_decoder.h"
#include "support/feed_server.h"
#include "support/headless.h"

namespace tc {
namespace {

// A file that cannot be opened reads as an empty string, not an error. For the index page that
// still fails the test, because the first heading is then not found.
std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Headless Chromium from PATH takes a screenshot of `page`; its exit status.
int browserScreenshot(const std::filesystem::path& page, const std::filesystem::path& png,
                      const std::filesystem::path& profile) {
  // The background-networking flags keep it off the closed network; as root it will not
  // start inside its sandbox.
  std::string cmd = "chromium --headless --disable-gpu --disable-quic --no-first-run "
                    "--disable-background-networking --disable-component-update --disable-sync "
                    "--hide-scrollbars --window-size=1600,1000 --user-data-dir='" +
                    profile.string() + "' --screenshot='" + png.string() + "' 'file://" +
                    page.string() + "' >/dev/null 2>&1";
  // Offset 8 is the length of "chromium", so the flag lands right after the program's name:
  // "chromium --no-sandbox --headless ...". Another program name at the front needs another
  // offset.
  if (::geteuid() == 0) cmd.insert(8, " --no-sandbox");
  // This is the raw result of the shell call, so only a comparison with 0 is meaningful: the shell
  // ran and the browser ended with status 0.
  return std::system(cmd.c_str());
}

TEST(Preview, DemoWritesEveryScreenStepAndAPageABrowserShows) {
  test::FeedServer server(std::filesystem::path(TC_SOURCE_DIR) / "demo");
  test::TempDir out;
  const std::filesystem::path dir = out.path() / "vista";
  const test::RunResult run = test::runHeadless({"--server", server.url(""), "--preview", dir.string()});
  ASSERT_EQ(run.status, 0) << run.stderrText;

  std::map<std::string, int> steps;  // pictures by part of the page
  const std::regex name(R"((\d\d-[\w-]+?)(-\d+)?\.png)");
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string file = entry.path().filename().string();
    std::smatch m;
    if (!std::regex_match(file, m, name)) continue;
    ++steps[m[1]];
    EXPECT_EQ(test::pngSize(entry.path().string()), std::make_pair(480, 800)) << file;
  }
  const std::map<std::string, int> expected{
      {"01-Menu", 1}, {"02-aviso", 1}, {"03-Menu-pueblo", 20}, {"04-clima_hoy", 6},
      {"05-clima_hoy", 6}, {"06-satelite", 6}, {"07-tormenta", 4},
      {"08-notisias_semanales2", 5}, {"09-datos", 3}, {"10-info", 3}, {"11-ayuda", 1},
      {"12-Solmaforo", 1}, {"13-anuncio", 5}};
  EXPECT_EQ(steps, expected);

  const std::string page = readFile(dir / "index.html");
  size_t last = 0;
  for (const char* title : {"Men\u00FA", "Aviso", "El clima de cada pueblo en el men\u00FA",
                            "Clima de hoy", "Clima de hoy: el otro modo, el mapa",
                            "Sat\u00E9lite", "Tormentas", "Noticias", "Datos",
                            "Informaci\u00F3n", "Ayuda", "\u00CDndice UV",
                            "Cada anuncio de la rotaci\u00F3n"}) {
    const size_t at = page.find("<h2>" + std::string(title) + "</h2>");
    ASSERT_NE(at, std::string::npos) << title;
    EXPECT_GT(at, last) << title << " in the page's order";
    last = at;
  }
  EXPECT_NE(page.find("src=\"08-notisias_semanales2-5.png\""), std::string::npos);
  EXPECT_NE(page.find("tarvikclimaapp3.ini:248:4: note: [NOTICIA] l5: hidden"), std::string::npos)
      << "the news screen's own diagnostics beside it";
  EXPECT_EQ(page.find("warning:"), std::string::npos) << "the demo has no warning";
  EXPECT_EQ(page.find("class=\"unshown\""), std::string::npos) << "every demo picture shows";
  EXPECT_TRUE(std::filesystem::exists(dir / "tarvikclimaapp3.ini")) << "the feed previewed";
  EXPECT_FALSE(std::regex_search(page, std::regex("\\.preview-"))) << "no temporary file is left";
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();

  const std::filesystem::path sharp = out.path() / "nitida";
  ASSERT_EQ(test::runHeadless({"--server", server.url(""), "--preview", sharp.string(), "--scale",
                               "2"}).status, 0);
  EXPECT_EQ(test::pngSize((sharp / "06-satelite-2.png").string()), std::make_pair(960, 1600))
      << "--scale is honoured";

  const std::filesystem::path shot = std::filesystem::path(TC_BINARY).parent_path() /
                                     "preview-index.png";
  std::filesystem::remove(shot);
  ASSERT_EQ(browserScreenshot(dir / "index.html", shot, out.path() / "profile"), 0)
      << "chromium (scripts/lib.sh installs it) could not take the screenshot";
  EXPECT_EQ(test::pngSize(shot.string()), std::make_pair(1600, 1000));
  EXPECT_GT(std::filesystem::file_size(shot), 100000u) << "a page with pictures, not a blank one";
}

/// The pixels of a preview's picture, row by row.
struct Pixels {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint32_t> argb;
  const std::uint32_t* row(std::uint32_t y) const { return argb.data() + size_t{y} * width; }
};
Pixels readPicture(const std::filesystem::path& file) {
  DecodeResult r = decodePicture(readFile(file), PictureLimits{});
  if (!r.picture) return {};
  return {r.picture->pixelWidth, r.picture->pixelHeight, std::move(r.picture->argb)};
}

/// How far the content moved from picture `a` to picture `b`: the smallest shift at which the
/// rows of `b` from its header down to the advert bar are rows of `a`, right of the scroll
/// controls; 0 when none is found.
int shiftBetween(const Pixels& a, const Pixels& b, int top, int bottom) {
  constexpr int kLeft = 60;  // the scroll controls are pinned on the left edge
  const auto same = [&](std::uint32_t ya, std::uint32_t yb) {
    return std::equal(a.row(ya) + kLeft, a.row(ya) + a.width, b.row(yb) + kLeft);
  };
  for (int shift = 1; shift < bottom - top; ++shift) {
    bool all = true;
    for (int y = top; y + shift < bottom && all; ++y) all = same(y + shift, y);
    if (all) return shift;
  }
  return 0;
}

TEST(Preview, ConsecutivePicturesOfALongScreenOverlap) {
  test::FeedServer server(std::filesystem::path(TC_SOURCE_DIR) / "demo");
  test::TempDir out;
  ASSERT_EQ(test::runHeadless({"--server", server.url(""), "--preview", out.path().string()}).status, 0);
  // The content shows between the header and its separator lines (down to 93) and the lines
  // over the advert bar (from 766), on every section screen.
  constexpr int kTop = 93, kBottom = 766;
  for (const char* screen : {"08-notisias_semanales2", "06-satelite"}) {
    for (int k = 1; k < 3; ++k) {
      const Pixels a = readPicture(out.path() / (std::string(screen) + "-" + std::to_string(k) + ".png"));
      const Pixels b = readPicture(out.path() / (std::string(screen) + "-" + std::to_string(k + 1) + ".png"));
      ASSERT_EQ(a.width, 480u);
      const int shift = shiftBetween(a, b, kTop, kBottom);
      EXPECT_GT(shift, 0) << screen << " " << k << ": the pictures share no rows";
      EXPECT_LE(shift, kBottom - kTop - 20) << screen << " " << k << ": rows shared";
      // The shared rows hold content, not only the background.
      bool content = false;
      for (int y = kTop; y < kBottom - shift && !content; ++y)
        content = std::adjacent_find(b.row(y) + 60, b.row(y) + 480, std::not_equal_to<>()) !=
                  b.row(y) + 480;
      EXPECT_TRUE(content) << screen << " " << k;
    }
  }
}

TEST(Preview, WritesOnlyItsOwnFilesAndReplacesPlantedLinks) {
  test::FeedServer server(std::filesystem::path(TC_SOURCE_DIR) / "demo");
  test::TempDir out;
  const std::filesystem::path dir = out.path() / "vista";
  std::filesystem::create_directories(dir);
  std::ofstream(out.path() / "x") << "ajeno";
  std::ofstream(out.path() / "y") << "ajeno";
  std::filesystem::create_symlink("../x", dir / "index.html");
  std::filesystem::create_symlink("../y", dir / "01-Menu-1.png");
  ASSERT_EQ(test::runHeadless({"--server", server.url(""), "--preview", dir.string()}).status, 0);
  EXPECT_EQ(readFile(out.path() / "x"), "ajeno");
  EXPECT_EQ(readFile(out.path() / "y"), "ajeno");
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "index.html"));
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "01-Menu-1.png"));
  EXPECT_TRUE(readFile(dir / "index.html").starts_with("<!DOCTYPE html>"));
  EXPECT_EQ(test::pngSize((dir / "01-Menu-1.png").string()), std::make_pair(480, 800));
}

TEST(Preview, PageListsThePicturesThatWillNotShowBesideTheirScreen) {
  test::TempDir site;
  std::filesystem::copy(std::filesystem::path(TC_SOURCE_DIR) / "demo", site.path(),
                        std::filesystem::copy_options::recursive);
  const std::filesystem::path feed = site.path() / "tarvikclima/tarvikclimaapp3.ini";
  std::string text = readFile(feed);
  const std::regex sat2(R"(\[SAT\]([^\[]*?)link2=[^\n]*)");
  text = std::regex_replace(text, sat2, "[SAT]$1link2={{BASE}}/tarvikclima/img/falta.png");
  std::ofstream(feed, std::ios::binary | std::ios::trunc) << text;
  test::FeedServer server(site.path());
  test::TempDir out;
  ASSERT_EQ(test::runHeadless({"--server", server.url(""), "--preview", out.path().string()}).status, 0);
  const std::string page = readFile(out.path() / "index.html");
  const size_t gallery = page.find("<h2>Sat\u00E9lite</h2>");
  const size_t row = page.find("<td>[SAT] link2</td><td><a href=\"" + server.url("") +
                               "/tarvikclima/img/falta.png\">");
  ASSERT_NE(row, std::string::npos) << page;
  EXPECT_GT(row, gallery) << "beside the gallery";
  EXPECT_LT(row, page.find("<h2>Tormentas</h2>"));
  EXPECT_NE(page.find("not a PNG, JPEG or GIF picture but an HTML page (the server answered 404)</td>", row),
            std::string::npos);
}

TEST(Preview, BadUsageAndNoConnection) {
  test::TempDir out;
  const test::RunResult mixed =
      test::runHeadless({"--preview", out.path().string(), "--frames", "3"});
  // Status 2 marks a refused command line; the offline run below has a valid one and fails with 1
  // for want of a feed.
  EXPECT_EQ(mixed.status, 2);
  EXPECT_NE(mixed.stderrText.find("--preview makes its own frames"), std::string::npos);
  const test::RunResult offline = test::runHeadless({"--offline", "--preview", out.path().string()});
  EXPECT_EQ(offline.status, 1);
  EXPECT_NE(offline.stderrText.find("no connection"), std::string::npos) << offline.stderrText;
}

}  // namespace
}  // namespace tc
