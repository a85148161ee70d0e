// tarvik-clima --preview of the demo: one PNG per screen step and an index.html that a real
// browser opens and shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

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

  std::map<std::string, int> steps;  // pictures by screen
  // \w takes in underscores and digits but no hyphen, so "05-notisias_semanales2-4.png" splits
  // into 05, notisias_semanales2 and 4.
  const std::regex name(R"((\d\d)-(\w+)-(\d+)\.png)");
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string file = entry.path().filename().string();
    std::smatch m;
    // The whole name has to match, which passes over index.html and the feed's copy in the same
    // folder. The match refers into `file`, so that string must outlive it.
    if (!std::regex_match(file, m, name)) continue;
    ++steps[m[2]];
    EXPECT_EQ(test::pngSize(entry.path().string()), std::make_pair(480, 800)) << file;
  }
  const std::map<std::string, int> expected{
      {"Menu", 1}, {"clima_hoy", 5}, {"satelite", 5}, {"tormenta", 3},
      {"notisias_semanales2", 4}, {"datos", 3}, {"info", 3}, {"ayuda", 1}, {"Solmaforo", 1}};
  // Comparing whole maps catches a missing screen, an unexpected one and a wrong number of steps
  // alike.
  EXPECT_EQ(steps, expected);

  const std::string page = readFile(dir / "index.html");
  size_t last = 0;
  for (const char* screen : {"Menu", "clima_hoy", "satelite", "tormenta", "notisias_semanales2",
                             "datos", "info", "ayuda", "Solmaforo"}) {
    const size_t at = page.find("<h2>" + std::string(screen) + "</h2>");
    // This has to stop the test: npos is the largest size_t, so a missing heading would pass the
    // order check below and then fail every later screen.
    ASSERT_NE(at, std::string::npos) << screen;
    EXPECT_GT(at, last) << screen << " in the screen order";
    last = at;
  }
  EXPECT_NE(page.find("src=\"05-notisias_semanales2-4.png\""), std::string::npos);
  EXPECT_NE(page.find("tarvikclimaapp3.ini:248:4: note: [NOTICIA] l5: hidden"), std::string::npos)
      << "the news screen's own diagnostics beside it";
  EXPECT_EQ(page.find("warning:"), std::string::npos) << "the demo has no warning";
  EXPECT_TRUE(std::filesystem::exists(dir / "tarvikclimaapp3.ini")) << "the feed previewed";

  const std::filesystem::path sharp = out.path() / "nitida";
  ASSERT_EQ(test::runHeadless({"--server", server.url(""), "--preview", sharp.string(), "--scale",
                               "2"}).status, 0);
  // Twice the 480 x 800 of the pictures made without --scale.
  EXPECT_EQ(test::pngSize((sharp / "03-satelite-2.png").string()), std::make_pair(960, 1600))
      << "--scale is honoured";

  const std::filesystem::path shot = std::filesystem::path(TC_BINARY).parent_path() /
                                     "preview-index.png";
  // The screenshot lies beside the binary, outside the test's temporary folder, so one from an
  // earlier run may still be there and would satisfy the checks below even if the browser wrote
  // nothing.
  std::filesystem::remove(shot);
  ASSERT_EQ(browserScreenshot(dir / "index.html", shot, out.path() / "profile"), 0)
      << "chromium (scripts/lib.sh installs it) could not take the screenshot";
  // The size asked for with --window-size in browserScreenshot.
  EXPECT_EQ(test::pngSize(shot.string()), std::make_pair(1600, 1000));
  EXPECT_GT(std::filesystem::file_size(shot), 100000u) << "a page with pictures, not a blank one";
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
