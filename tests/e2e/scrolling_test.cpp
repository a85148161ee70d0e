#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/headless.h"

namespace tc {
namespace {

namespace fs = std::filesystem;

// The binary scrolls its long screens by the input script's wheel, keys and drags, and
// leaves the menu where it is. Without a feed (nothing listens on port 1) the screens keep
// their furniture and their scrolling.
TEST(HeadlessScrolling, WheelKeysAndDragsMoveTheLongScreensAndNotTheMenu) {
  const fs::path dir = fs::path(testing::TempDir()) / ("tc_e2e_scroll_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "storage");
  const std::string input = (dir / "in.txt").string(), trace = (dir / "t.jsonl").string();
  std::ofstream(input) << "; the news from frame 180\n"
                          "190 wheel 2\n192 key End\n194 key Home\n196 key PageDown\n"
                          "198 key Up\n"
                          "200 down 240 600\n201 move 240 500\n202 move 240 400\n"
                          "206 up 240 400\n"
                          "210 down 240 600\n211 up 240 603\n"
                          "215 back\n"
                          "; the menu does not scroll\n"
                          "220 wheel 3\n221 key End\n"
                          "222 down 470 700\n223 move 470 300\n224 move 470 100\n225 up 470 100\n"
                          "; today's weather, flung\n"
                          "230 down 84 290\n231 up 84 290\n"
                          "240 down 240 700\n241 move 240 600\n242 move 240 500\n"
                          "243 up 240 400\n";
  test::RunResult r = test::runHeadless(
      {"--headless", "--fast", "--server", "http://127.0.0.1:1", "--storage",
       (dir / "storage").string(), "--start", "notisias_semanales2", "--input", input,
       "--frames", "400", "--trace", trace});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  test::TraceReader t(trace);
  ASSERT_TRUE(t.valid());
  std::map<int, std::string> seen;
  for (const auto* f : t.frames())
    seen[f->at("frame").get<int>()] = f->at("screen").get<std::string>() + " " +
                                      f->at("view_top").dump();
  const std::pair<int, const char*> expected[] = {
      {189, "notisias_semanales2 0"},    {190, "notisias_semanales2 150"},
      {192, "notisias_semanales2 3100"}, {194, "notisias_semanales2 0"},
      {196, "notisias_semanales2 700"},  {198, "notisias_semanales2 625"},
      {201, "notisias_semanales2 725"},  {202, "notisias_semanales2 825"},
      {209, "notisias_semanales2 825"},  {214, "notisias_semanales2 825"},
      {215, "Menu 0"},                   {229, "Menu 0"},
      {230, "clima_hoy 0"},              {243, "clima_hoy 300"},
      {399, "clima_hoy 2190.355383893459"},
  };
  for (const auto& [frame, what] : expected) EXPECT_EQ(seen[frame], what) << "frame " << frame;
  for (int f = 215; f < 230; ++f) EXPECT_EQ(seen[f], "Menu 0") << "frame " << f;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tc
