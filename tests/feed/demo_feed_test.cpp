// The bundled demo publisher's feed keeps what the demo promises: 20 towns, every sky code,
// a UV day, every image link in the server's form, captions, social links, the markup.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "feed/image_sections.h"
#include "feed/sky_code.h"
#include "feed/uv_band.h"
#include "support/demo_feed.h"

namespace tc {
namespace {

void expectSlots(const ImageSection& section, std::span<const ImageSlot> slots) {
  for (size_t s = 0; s < slots.size(); ++s) {
    // Slots count from 1 in names and from 0 in the span, hence s + 1.
    const std::string name = slotName(section, static_cast<int>(s + 1));
    // The placeholder {{BASE}} must reach the model unreplaced, so the links are compared with it
    // still in place.
    EXPECT_EQ(slots[s].link, "{{BASE}}/tarvikclima/img/" + name + ".png");
    EXPECT_FALSE(slots[s].cabecera.empty()) << name;
    EXPECT_TRUE(slots[s].strech == 50 || slots[s].strech == 75 || slots[s].strech == 100) << name;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(TC_SOURCE_DIR) /
                                        ("demo/tarvikclima/img/" + name + ".png")));
  }
}

TEST(DemoFeed, WeatherAndSwitches) {
  const ContentModel m = test::demoFeedModel();
  EXPECT_FALSE(m.estado.empty());
  EXPECT_EQ(m.despliega, 20);
  EXPECT_EQ(m.creamapa, 0);
  EXPECT_EQ(m.control, 1);
  EXPECT_EQ(m.active, 6);
  EXPECT_NE(m.novedad.find('#'), std::string::npos);
  // A value between the bands, such as 2.5, would give no band and fail.
  EXPECT_TRUE(uvBand(m.sol).has_value());
  EXPECT_EQ(std::set<double>({m.aa, m.b, m.c, m.d, m.e}).size(), 5u) << "distinct hourly UV";
  std::set<std::string> codes;
  for (int k = 1; k <= 20; ++k) {
    EXPECT_FALSE(m.townName(k).empty()) << k;
    EXPECT_NE(findSkyCode(m.townSky(k)), nullptr) << k;
    EXPECT_FALSE(m.townFps(k).empty()) << k;
    codes.insert(m.townSky(k));
  }
  // Each town's code was looked up in the table above, so as many distinct codes as rows means
  // that none is left out. With 16 rows, 20 towns leave room for four repeats.
  EXPECT_EQ(codes.size(), skyCodes().size()) << "every sky code is used";
}

TEST(DemoFeed, LinksAndCaptions) {
  const ContentModel m = test::demoFeedModel();
  EXPECT_EQ(m.baner1, "{{BASE}}/tarvikclima/img/ban1.png");
  EXPECT_EQ(m.baner2, "{{BASE}}/tarvikclima/img/ban2.png");
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(m.social[i].starts_with("https://")) << i;
  for (const ImageSection& section : kImageSections)
    expectSlots(section, sectionSlots(m, section));
}

/// An image code of the bank ("c1", "p5") rather than of the app's own art ("b0", "tt", "e4").
bool isBankCode(const std::string& code) {
  // Only codes of two characters are looked up. The second must then be a digit from 1 to the
  // section's slot count: with five slots, 5 passes while 0, 6 and a letter fail, so tt stays out
  // even if t belongs to a section.
  const ImageSection* section = code.size() == 2 ? findImageSection(code[0]) : nullptr;
  return section && code[1] >= '1' && code[1] < '1' + section->slots;
}

TEST(DemoFeed, MagazineUsesEveryPrefix) {
  const ContentModel m = test::demoFeedModel();
  std::set<std::string> used;
  for (int l = 1; l <= ContentModel::kNewsLines; ++l) {
    const std::string& line = m.arraynoticia[l];
    // Without this skip an empty line would fall through to "plain", and the feed could pass
    // without a single plain line.
    if (line.empty()) continue;
    const char c = line[0];
    // Two characters are kept here because the variants are checked one by one, as in +A or *3.
    if (c == '+' || c == '*') used.insert(line.substr(0, 2));
    else if (c == '@') used.insert(isBankCode(line.substr(1, 2)) ? "@bank" : "@app");
    else if (std::string("/[].>-=%$#").find(c) != std::string::npos) used.insert(std::string(1, c));
    else used.insert("plain");
  }
  for (const char* p : {"/", "[", "]", ".", ">", "+A", "+B", "+C", "+D", "+E", "-", "=", "@app",
                        "@bank", "*1", "*2", "*3", "*4", "*5", "%", "$", "#", "plain"})
    EXPECT_TRUE(used.count(p)) << p;
}

}  // namespace
}  // namespace tc
