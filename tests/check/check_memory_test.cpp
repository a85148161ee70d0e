// The check's peak memory over hostile feeds: the real binary, measured by the launcher in C.
#include <gtest/gtest.h>

#include <chrono>

#include "fault/child.h"
#include "support/feed_server.h"

namespace tc {
namespace {

using namespace std::chrono_literals;

constexpr long kMaxRssKb = test::memoryBudgetKb(300 * 1024);

std::string repeated(const std::string& line, size_t times) {
  std::string out;
  out.reserve(line.size() * times);
  for (size_t i = 0; i < times; ++i) out += line;
  return out;
}

/// Keys that each stand once in [SYS] and are all unknown, up to the app's cap.
std::string uniqueKeys() {
  std::string out = "[SYS]\n";
  for (int i = 0; out.size() < (4u << 20) - 16; ++i) out += "k" + std::to_string(i) + "=\n";
  return out;
}

TEST(CheckMemory, HostileFeedsStayWithinBudget) {
  struct Feed {
    const char* what;
    std::string bytes;
    int status;
  };
  const Feed feeds[] = {
      {"20 MB of sections, each on a lone CR", repeated("[P]\r", 5'000'000), 1},
      {"4 MiB of sections", repeated("[P]\r", 1u << 20), 0},
      {"2 million stray lines, each a warning", repeated("x\n", 2'000'000), 1},
      {"4 MiB of keys that stand once", uniqueKeys(), 0},
  };
  test::TempDir dir;
  for (const Feed& f : feeds) {
    dir.write("feed.ini", f.bytes);
    const test::ChildRun run =
        test::runChild({"--check", (dir.path() / "feed.ini").string()}, 120s);
    EXPECT_EQ(run.status, f.status) << f.what << ": " << run.stderrText;
    EXPECT_LT(run.maxRssKb, kMaxRssKb) << f.what << ": peak memory in KiB";
  }
}

}  // namespace
}  // namespace tc
