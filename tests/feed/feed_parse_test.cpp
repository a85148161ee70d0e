/*
 * Gives small and complete INI texts to the parser and compares the resulting ContentModel with
 * what the keys should produce. fullFeed builds a feed whose texts tell their own section and key,
 * join turns it into one string, and parse runs that through a new IniReader and parseFeed. The
 * full feed serves three tests: one checks it field by field, and two change its order or add keys
 * out of range and expect an equal model. The last tests cover townsToShow and numberText, which
 * turn feed numbers into a count and a text.
 */
#include "feed/feed_parse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "feed/content_model.h"
#include "feed/image_sections.h"

namespace tc {
namespace {

// Each call has a new reader, so no key from an earlier text can remain in the next model.
ContentModel parse(const std::string& text) {
  IniReader ini;
  ini.load(text);
  return parseFeed(ini);
}

struct Section {
  std::string name;
  std::vector<std::string> lines;
};

/// A feed with every key: texts "<SECTION>/<key>", image scales 100 * section + slot, the
/// P numbers 1 to 8.
std::vector<Section> fullFeed() {
  std::vector<Section> feed;
  auto text = [](const std::string& sec, const std::string& key) {
    return key + "=" + sec + "/" + key;
  };
  Section sys{"SYS", {text("SYS", "estado"), text("SYS", "nick"), text("SYS", "link1"),
                      text("SYS", "link2"), "controlbaners=1"}};
  for (int i = 1; i <= 5; ++i) sys.lines.push_back(text("SYS", "social" + std::to_string(i)));
  feed.push_back(sys);
  for (size_t n = 0; n < kImageSections.size(); ++n) {
    const std::string name(kImageSections[n].ini);
    Section sec{name, {}};
    for (int s = 1; s <= kImageSections[n].slots; ++s) {
      const std::string k = std::to_string(s);
      sec.lines.push_back(text(name, "cabecera" + k));
      sec.lines.push_back(text(name, "link" + k));
      // Scales are numbers and cannot carry their key's name, so they are made distinct instead:
      // slot 1 of the third section gets 100 * 2 + 1 = 201, and a swapped slot or section shows
      // up.
      sec.lines.push_back("strech" + k + "=" + std::to_string(100 * n + s));
    }
    if (name == "PUB") sec.lines.push_back("publicidad=6");
    feed.push_back(sec);
  }
  feed.push_back({"AVISOS", {text("AVISOS", "novedad"), text("AVISOS", "boletin")}});
  Section p{"P", {"solmaforo=8", "a=1", "b=2", "c=3", "d=4", "e=5", "creamapa=6",
                  "despliega=20"}};
  for (int k = 1; k <= 20; ++k)
    for (const char* family : {"cd", "t", "cielo", "uv", "fps"})
      p.lines.push_back(text("P", family + std::to_string(k)));
  feed.push_back(p);
  Section news{"NOTICIA", {}};
  for (int l = 1; l <= 110; ++l) news.lines.push_back(text("NOTICIA", "l" + std::to_string(l)));
  feed.push_back(news);
  return feed;
}

std::string join(const std::vector<Section>& feed) {
  std::string out;
  for (const Section& s : feed) {
    out += "[" + s.name + "]\n";
    for (const std::string& line : s.lines) out += line + "\n";
  }
  return out;
}

TEST(FeedParse, EveryKeyReachesItsField) {
  const ContentModel m = parse(join(fullFeed()));
  EXPECT_EQ(m.estado, "SYS/estado");
  EXPECT_EQ(m.nick, "SYS/nick");
  EXPECT_EQ(m.baner1, "SYS/link1");
  EXPECT_EQ(m.baner2, "SYS/link2");
  EXPECT_EQ(m.control, 1);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(m.social[i], "SYS/social" + std::to_string(i));
  EXPECT_EQ(m.active, 6);
  EXPECT_EQ(m.novedad, "AVISOS/novedad");
  EXPECT_EQ(m.arrayclima[0], "AVISOS/boletin");
  EXPECT_EQ((std::vector<double>{m.sol, m.aa, m.b, m.c, m.d, m.e, m.creamapa, m.despliega}),
            (std::vector<double>{8, 1, 2, 3, 4, 5, 6, 20}));
  for (int k = 1; k <= 20; ++k) {
    const std::string n = std::to_string(k);
    EXPECT_EQ(m.townName(k), "P/cd" + n);
    EXPECT_EQ(m.townTemperature(k), "P/t" + n + " \u00B0C");
    EXPECT_EQ(m.townSky(k), "P/cielo" + n);
    // The label brings its own leading blank, hence the two spaces after "FPS:". The number 8 is
    // solmaforo, shared by all the towns, and lies in the band labelled 50+.
    EXPECT_EQ(m.townUv(k), "P/uv" + n + " 8 FPS:  50+");
    EXPECT_EQ(m.townFps(k), "P/fps" + n);
  }
  for (size_t n = 0; n < kImageSections.size(); ++n) {
    const std::string name(kImageSections[n].ini);
    const std::vector<ImageSlot>& slots = m.*kImageSections[n].field;
    // Without this count an empty list would pass, as the loop below runs over the slots that are
    // there.
    ASSERT_EQ(static_cast<int>(slots.size()), kImageSections[n].slots) << name;
    for (size_t s = 0; s < slots.size(); ++s) {
      const std::string k = std::to_string(s + 1);
      EXPECT_EQ(slots[s].cabecera, name + "/cabecera" + k);
      EXPECT_EQ(slots[s].link, name + "/link" + k);
      EXPECT_EQ(slots[s].strech, 100.0 * n + s + 1) << name << k;
    }
  }
  for (int l = 1; l <= 110; ++l) EXPECT_EQ(m.arraynoticia[l], "NOTICIA/l" + std::to_string(l));
}

TEST(FeedParse, EmptyOrForeignFeedGivesDefaults) {
  for (const char* text : {"", "<html><body>500 Internal Server Error</body></html>",
                           "[SYS]\n[P]\n[NOTICIA]\n"}) {
    ContentModel expected;
    for (int k = 1; k <= 20; ++k) {
      // These two texts are composed even when their keys are missing: the temperature keeps its
      // suffix, and the UV text shows the number 0 and the label of band 0. Town 1 has them at
      // indices 2 and 4, town 20 at 97 and 99.
      expected.arrayclima[5 * k - 3] = " \u00B0C";
      expected.arrayclima[5 * k - 1] = " 0 FPS:  0";
    }
    EXPECT_EQ(parse(text), expected) << text;
  }
}

TEST(FeedParse, TownTexts) {
  struct Case {
    const char* what;
    std::string p;  // lines of [P]
    int town;
    const char* temperature;
    const char* uv;
    const char* sky;
  };
  // A whole number prints without decimals and 2.5 or 11.5 with two, while the label depends on
  // the band alone: 2.5 gets a dash because no band holds it, and 11.5 lies in the last, open
  // band.
  const Case cases[] = {
      {"absent t1 still gets the suffix", "uv1=UV", 1, " \u00B0C", "UV 0 FPS:  0", ""},
      {"solmaforo 7 whatever uv says", "solmaforo=7\nt2=25\nuv2=Alto 9", 2, "25 \u00B0C",
       "Alto 9 7 FPS:  30", ""},
      {"solmaforo 11.5 with two decimals", "solmaforo=11.5\nuv3=UV", 3, " \u00B0C",
       "UV 11.50 FPS:  70+", ""},
      {"solmaforo 3.0 is whole", "solmaforo=3.0\nuv1=UV", 1, " \u00B0C", "UV 3 FPS:  25", ""},
      {"solmaforo 2.5 in no band", "solmaforo=2.5\nuv1=UV", 1, " \u00B0C", "UV 2.50 FPS:  -",
       ""},
      {"solmaforo -1 in no band", "solmaforo=-1\nuv1=UV", 1, " \u00B0C", "UV -1 FPS:  -", ""},
      {"solmaforo -0.0 prints as 0", "solmaforo=-0.0\nuv1=UV", 1, " \u00B0C", "UV 0 FPS:  0",
       ""},
      {"solmaforo 1e300 prints short", "solmaforo=1e300\nuv1=UV", 1, " \u00B0C",
       "UV 1e+300 FPS:  70+", ""},
      {"solmaforo not a number reads 0", "solmaforo=alto\nuv1=UV", 1, " \u00B0C",
       "UV 0 FPS:  0", ""},
      {"town 20 is read", "cd20=Z\nt20=-3\ncielo20=0", 20, "-3 \u00B0C", " 0 FPS:  0", "0"},
  };
  for (const Case& c : cases) {
    const ContentModel m = parse("[P]\n" + c.p + "\n");
    EXPECT_EQ(m.townTemperature(c.town), c.temperature) << c.what;
    EXPECT_EQ(m.townUv(c.town), c.uv) << c.what;
    EXPECT_EQ(m.townSky(c.town), c.sky) << c.what;
  }
}

TEST(FeedParse, ValuesStoredAsTheReaderGivesThem) {
  // Nothing is trimmed or cleaned: the blank in " 1" stays, so no sky code will match it, the # in
  // l1 starts no comment, and only the first = of l2 ends its key. l111 is past the last line
  // kept.
  const ContentModel m = parse(
      "[P]\ndespliega=1e300\ncielo1=T\ncielo2=S\ncielo3=\ncielo4=10\ncielo5= 1\ncielo6=01\n"
      "[NOTICIA]\nl1=#oculta\nl2=*1@e1 =raya= %12$07\nl110=fin\nl111=nunca\n");
  // Kept as read; townsToShow is what limits the count to 20.
  EXPECT_EQ(m.despliega, 1e300);
  const char* codes[] = {"T", "S", "", "10", " 1", "01"};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(m.townSky(k), codes[k - 1]);
  EXPECT_EQ(m.arraynoticia[1], "#oculta");
  EXPECT_EQ(m.arraynoticia[2], "*1@e1 =raya= %12$07");
  EXPECT_EQ(m.arraynoticia[110], "fin");
  EXPECT_EQ(parse("[P]\ndespliega=25\n").despliega, 25);
}

TEST(FeedParse, OrderOfSectionsAndKeysCarriesNoMeaning) {
  std::vector<Section> shuffled = fullFeed();
  std::reverse(shuffled.begin(), shuffled.end());
  // Lines are reversed inside their own section, so each key still stands below its header.
  for (Section& s : shuffled) std::reverse(s.lines.begin(), s.lines.end());
  EXPECT_EQ(parse(join(shuffled)), parse(join(fullFeed())));
}

TEST(FeedParse, SlotsBeyondASectionsCountAreNeverRead) {
  // The slot after the last of every image section (a sixth PUB slot, an eighth SAT slot), a
  // slot 0, a 21st town and a 111th news line change nothing.
  std::vector<Section> extra = fullFeed();
  for (Section& s : extra) {
    for (const ImageSection& section : kImageSections) {
      if (s.name != section.ini) continue;
      for (const std::string& k : {std::to_string(section.slots + 1), std::string("0")})
        s.lines.insert(s.lines.end(),
                       {"cabecera" + k + "=x", "link" + k + "=x", "strech" + k + "=9"});
    }
    // With five texts a town and the name at 5 * k - 4, a town 0 would fall at index -4, outside
    // arrayclima, so a number in a key must not be used as an index unchecked.
    if (s.name == "P") s.lines.insert(s.lines.end(), {"cd21=x", "t21=x", "cielo0=1", "cd0=x"});
    if (s.name == "NOTICIA") s.lines.insert(s.lines.end(), {"l111=x", "l0=x"});
  }
  EXPECT_EQ(parse(join(extra)), parse(join(fullFeed())));
}

TEST(ContentModel, TownsToShow) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  // Fractions round up, so 2.5 gives 3, and the result stays between 0 and 20, with 0 for NaN. The
  // limits have to be applied before a conversion to int, which is undefined in C++ for NaN,
  // infinities and 1e300.
  const std::pair<double, int> cases[] = {{0, 0},   {0.5, 1},   {2.5, 3},   {3, 3},
                                          {20, 20}, {25, 20},   {1e300, 20}, {-1, 0},
                                          {nan, 0}, {inf, 20},  {-inf, 0},  {19.01, 20}};
  for (const auto& [despliega, towns] : cases)
    EXPECT_EQ(townsToShow(despliega), towns) << despliega;
}

TEST(ContentModel, NumberText) {
  // Negative zero loses its sign, and 10.499 rounds to 10.50. A whole number of fifteen digits is
  // still written out in full; 1e15, the first with sixteen, takes the exponent form.
  const std::pair<double, const char*> cases[] = {
      {7, "7"},          {11.5, "11.50"},   {0, "0"},         {-0.0, "0"},
      {-1, "-1"},        {2.5, "2.50"},     {10.499, "10.50"}, {-2.25, "-2.25"},
      {1e300, "1e+300"}, {-1e300, "-1e+300"}, {123456789012345, "123456789012345"},
      {1e15, "1e+15"},   {0.1, "0.10"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(numberText(value), text) << value;
}

}  // namespace
}  // namespace tc
