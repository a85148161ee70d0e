// The whole app's peak memory while 39 large pictures arrive: the real binary, headless,
// against the loopback feed server, measured by the launcher in C.
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "child.h"
#include "pictures.h"
#include "support/feed_server.h"
#include "support/picture_bytes.h"
#include "support/trace_reader.h"

namespace tc {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr long kMaxRssKb = test::memoryBudgetKb(300 * 1024);
/// The app's peak whatever its picture links hold.
constexpr long kPicturesRssKb = test::memoryBudgetKb(200 * 1024);

/// The image sections of the feed with their slot counts, the banners first.
struct Section {
  const char* header;
  char letter;
  int slots;
};
// The slots add up to 37, and the two banners ban1 and ban2 bring the pictures to 39. SAT is the
// one section with seven slots, which the loop over s1 to s7 at the end of the test relies on.
constexpr Section kSections[] = {{"PUB", 'p', 5}, {"CLI", 'c', 5}, {"SAT", 's', 7},
                                 {"TOR", 't', 5}, {"NOT", 'n', 5}, {"DATOS", 'd', 5},
                                 {"INF", 'i', 5}};

/// A feed whose 39 links each name a picture of their own, `ext` files, at full scale.
std::string feedOf39(const std::string& base, const std::string& ext) {
  const std::string img = base + "/tarvikclima/img/";
  std::string feed = "[SYS]\nestado=Valle Tarvik\nnick=TK\ncontrolbaners=1\nlink1=" + img +
                     "ban1." + ext + "\nlink2=" + img + "ban2." + ext + "\n";
  for (const Section& s : kSections) {
    feed += std::string("[") + s.header + "]\n";
    for (int i = 1; i <= s.slots; ++i) {
      const std::string n = std::to_string(i);
      feed += "cabecera" + n + "=Imagen " + s.letter + n + "\nlink" + n + "=" + img + s.letter +
              n + "." + ext + "\nstrech" + n + "=100\n";
    }
  }
  return feed;
}

// File stems for the publisher's folder, built from the same table as the links in feedOf39 so
// that the two agree: SAT's seventh slot gives s7 here and img/s7.png in the feed.
std::vector<std::string> pictureNames() {
  std::vector<std::string> names = {"ban1", "ban2"};
  for (const Section& s : kSections)
    for (int i = 1; i <= s.slots; ++i) names.push_back(s.letter + std::to_string(i));
  return names;
}

struct MemoryCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  bool jpeg;
  std::uint32_t width, height;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const MemoryCase& c, std::ostream* out) { *out << c.name; }

class PictureMemory : public testing::TestWithParam<MemoryCase> {};

TEST_P(PictureMemory, ThirtyNineLargePicturesShowAtTheirSizeInLittleMemory) {
  const MemoryCase& c = GetParam();
  test::TempDir publisher, work;
  const std::string ext = c.jpeg ? "jpg" : "png";
  const std::string bytes = c.jpeg ? test::encodeJpeg(c.width, c.height, test::halves(c.width))
                                   : test::encodePng(c.width, c.height, test::halves(c.width));
  for (const std::string& name : pictureNames())
    publisher.write("tarvikclima/img/" + name + "." + ext, bytes);
  // The server starts before the feed is written because the links need its address, which base()
  // can give only once the server exists. The feed must still be in place before the child runs.
  test::FeedServer server(publisher.path());
  publisher.write("tarvikclima/tarvikclimaapp3.ini", feedOf39(server.base(), ext));
  const fs::path trace = work.path() / "trace.jsonl";
  // The run goes to 190 frames, ten past the change of screen at frame 180 that is checked below.
  const test::ChildRun run = test::runChild(
      {"--headless", "--fast", "--frames", "190", "--trace", trace.string(), "--storage",
       (work.path() / "storage").string(), "--server", server.base(), "--start", "satelite"},
      120s);
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_EQ(run.stderrText.find("not shown"), std::string::npos) << run.stderrText;
  EXPECT_LT(run.maxRssKb, kMaxRssKb) << "peak memory in KiB";
  RecordProperty("peak_rss_kib", std::to_string(run.maxRssKb));
  const test::TraceReader t(trace.string());
  ASSERT_EQ(t.events("screen").back(), test::TraceReader::event(180, "satelite"));
  // member() returns a number as the trace spells it, so the size is compared as text, such as
  // "1920 1080".
  const std::string size = std::to_string(c.width) + " " + std::to_string(c.height);
  for (int i = 1; i <= 7; ++i) {
    const test::TraceReader::Json op = t.lastImageOp("s" + std::to_string(i));
    ASSERT_FALSE(op.empty()) << "s" << i << " was never drawn";
    EXPECT_EQ(test::TraceReader::member(op, "w") + " " + test::TraceReader::member(op, "h"),
              size)
        << op;
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureMemory,
                         testing::Values(MemoryCase{"Png1920x1080", false, 1920, 1080},
                                         MemoryCase{"Jpeg1920x1080", true, 1920, 1080},
                                         MemoryCase{"Png4000x3000", false, 4000, 3000},
                                         MemoryCase{"Jpeg4000x3000", true, 4000, 3000}),
                         [](const testing::TestParamInfo<MemoryCase>& p) {
                           return std::string(p.param.name);
                         });

/// 39 links to pictures that a hostile or careless publisher might serve, each under the
/// limits that one picture has alone: the app stays within its memory with all of them at
/// once, and shows the valid ones or refuses each with its reason.
struct HostileCase {
  const char* name;
  std::function<std::string()> bytes;
  std::size_t refused;  ///< the pictures refused, each with its reason; the others show
  bool yellowBanner = false;  ///< the last frame shows the left half of test::halves at the top
};

/// The colour of pixel x, y of the PNG `file`; all zero when it cannot be read.
test::Rgba pixelOf(const fs::path& file, std::uint32_t x, std::uint32_t y) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  const png_byte* p = &pixels[4 * (std::size_t{y} * image.width + x)];
  return {p[0], p[1], p[2], p[3]};
}

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileLinks : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileLinks, TheAppStaysWithinItsMemory) {
  const HostileCase& c = GetParam();
  test::TempDir publisher, work;
  const std::string bytes = c.bytes();
  for (const std::string& name : pictureNames())
    publisher.write("tarvikclima/img/" + name + ".png", bytes);
  test::FeedServer server(publisher.path());
  publisher.write("tarvikclima/tarvikclimaapp3.ini", feedOf39(server.base(), "png"));
  const fs::path shot = work.path() / "last.png";
  const test::ChildRun run = test::runChild(
      {"--headless", "--fast", "--frames", "190", "--storage", (work.path() / "storage").string(),
       "--server", server.base(), "--start", "satelite", "--screenshot", "189:" + shot.string()},
      240s);
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_LT(run.maxRssKb, kPicturesRssKb) << "peak memory in KiB";
  RecordProperty("peak_rss_kib", std::to_string(run.maxRssKb));
  std::size_t refused = 0;
  for (std::size_t at = 0; (at = run.stderrText.find("not shown", at)) != std::string::npos; ++at)
    ++refused;
  EXPECT_EQ(refused, c.refused) << run.stderrText;
  // The first banner covers the top of the satellite screen, drawn over the gallery.
  if (c.yellowBanner) {
    EXPECT_EQ(pixelOf(shot, 100, 100), (test::Rgba{255, 255, 0, 255}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, HostileLinks,
    testing::Values(
        HostileCase{"TextsOf4MiBEach",
                    [] { return test::pngWithTexts(test::encodePng(480, 300, test::halves(480)),
                                                   200, 4u << 20); },
                    0, true},
        HostileCase{"NoiseOf23MB",
                    [] { return test::encodePng(2600, 2250, test::noise, {.compression = 0}); },
                    0},
        HostileCase{"BodiesOf31MBThatAreNoPicture", [] { return std::string(31'000'000, 'x'); },
                    39},
        HostileCase{"ProgressiveJpegOf9000x9000",
                    [] { return test::encodeJpeg(9000, 9000, test::halves(9000),
                                                 {.progressive = true}); },
                    39},
        // Each takes 31 MiB of pixels as a texture at its own size, and the kept pictures
        // hold one: the others keep their bodies and are decoded again when drawn.
        HostileCase{"InterlacedPngOf480x16384",
                    [] { return test::encodePng(480, 16384, test::halves(480),
                                                {.interlaced = true}); },
                    0, true},
        HostileCase{"InterlacedGifOf480x16384",
                    [] { return test::encodeGif(480, 16384, test::halves(480), true); }, 0,
                    true},
        HostileCase{"NoisyJpegOf4000x3000",
                    [] { return test::encodeJpeg(4000, 3000, test::noise); }, 0}),
    [](const testing::TestParamInfo<HostileCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tc
