/*
 * Checks the lookup tables that turn the feed's sky codes and UV values into icons, texts and
 * labels. The sky tests use findSkyCode from both ends, from listed codes to rows and from the
 * rows back to themselves, and the UV tests do much the same for uvBand and the labels. Both
 * tables are also held against the art of ManifestArt, so that a sky row cannot name a missing
 * icon and the UV pictures have a frame for every band.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "feed/sky_code.h"
#include "feed/uv_band.h"
#include "support/fakes.h"

namespace tc {
namespace {

TEST(SkyCode, LookupOfCodes) {
  struct Case {
    const char* code;
    const char* large = nullptr;  // nullptr: the code selects nothing
    const char* small = nullptr;
    const char* listText = nullptr;
    const char* mapText = nullptr;
  };
  // The last eight codes must select nothing: the match is exact, so case, blanks and a leading
  // zero all count, and an icon name such as e1 is no code.
  const Case cases[] = {
      {"1", "e1", "m1", "Cielo: Despejado", "Cielo: Despejado"},
      {"2", "e2", "m2", "Cielo: Medio nublado", "Cielo: Medio nublado"},
      {"3", "e3", "m3", "Cielo: Lluvia esporadica", "Cielo: Lluvia esporadica"},
      {"4", "e4", "m4", "Cielo: LLuvia ligera", "Cielo: LLuvia moderada"},
      {"5", "e5", "m5", "Cielo: Lluvia fuerte", "Cielo: Lluvia fuerte"},
      {"6", "e6", "m6", "Cielo: Nublado", "Cielo: Nublado"},
      {"7", "e7", "m7", "Cielo: Tormenta Electrica", "Cielo: Tormenta Electrica"},
      {"8", "e8", "m8", "Cielo: Lluvia intenza", "Cielo: Lluvia intenza"},
      {"9", "e9", "m9", "Cielo: Lluvia con granizo", "Cielo: Lluvia con granizo"},
      {"0", "e0", "m0", "Cielo: Nieve", "Cielo: Nieve"},
      {"t", "t", "mt", "Cielo: Condición de Tormenta Tropical",
       "Cielo: Condición de Tormenta Tropical"},
      {"h", "h", "mh", "Cielo: Condición de Huracan", "Cielo: Condición de Huracan"},
      {"n", "n", "mn", "Cielo: Condición de Nevadas", "Cielo: Condición de Nevadas"},
      {"v", "v", "mv", "Cielo: Condición de vientos fuertes",
       "Cielo: Condición de vientos fuertes"},
      {"r", "r", "mr", "Cielo: Condición de Tornados", "Cielo: Condición de Tornados"},
      {"s", "s", "ms", "Cielo: Indise solar alto", "Cielo: Condición de Insolación"},
      {"T", nullptr}, {"S", nullptr}, {"", nullptr}, {"10", nullptr},
      {" 1", nullptr}, {"1 ", nullptr}, {"01", nullptr}, {"e1", nullptr},
  };
  for (const Case& c : cases) {
    const SkyCode* row = findSkyCode(c.code);
    if (!c.large) {
      EXPECT_EQ(row, nullptr) << '"' << c.code << '"';
      continue;
    }
    ASSERT_NE(row, nullptr) << c.code;
    EXPECT_EQ(row->largeIcon, c.large) << c.code;
    EXPECT_EQ(row->smallIcon, c.small) << c.code;
    EXPECT_EQ(row->text(SkyMode::list), c.listText) << c.code;
    EXPECT_EQ(row->text(SkyMode::map), c.mapText) << c.code;
  }
}

TEST(SkyCode, TableIsWhole) {
  // 16 distinct one-character codes, each found by itself, each icon in the app's art, and
  // the two sky texts differing for "4" and "s" only.
  test::ManifestArt art;
  std::set<std::string_view> codes;
  std::string differing;
  for (const SkyCode& row : skyCodes()) {
    EXPECT_EQ(row.code.size(), 1u);
    // Compares addresses, not contents: if two rows shared a code, the lookup would return one of
    // them and the other would fail here.
    EXPECT_EQ(findSkyCode(row.code), &row);
    codes.insert(row.code);
    EXPECT_NE(art.image(std::string(row.largeIcon)), nullptr) << row.largeIcon;
    EXPECT_NE(art.image(std::string(row.smallIcon)), nullptr) << row.smallIcon;
    // Codes are added in table order, so the expected "4s" also needs the row of 4 to come before
    // that of s.
    if (row.listText != row.mapText) differing += row.code;
  }
  EXPECT_EQ(codes.size(), 16u);
  EXPECT_EQ(differing, "4s");
}

TEST(UvBand, BandsAndLabels) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double value;
    std::optional<UvBand> band;
    const char* label;
  };
  // The cases pin bands of separate values up to 10, not ranges: 8 and 10 are in band 4, yet 9.99
  // is in none. Above 10 the last band is open, so 10.5 and 1e300 both give 5.
  const Case cases[] = {
      {0, 0, " 0"},        {-0.0, 0, " 0"},      {1, 1, " 15"},       {2, 1, " 15"},
      {3.0, 2, " 25"},     {5, 2, " 25"},        {6, 3, " 30"},       {7, 3, " 30"},
      {8, 4, " 50+"},      {10, 4, " 50+"},      {10.5, 5, " 70+"},   {11, 5, " 70+"},
      {100, 5, " 70+"},    {1e300, 5, " 70+"},   {2.5, {}, " -"},     {0.5, {}, " -"},
      {9.99, {}, " -"},    {-1, {}, " -"},       {-100, {}, " -"},    {nan, {}, " -"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(uvBand(c.value), c.band) << c.value;
    EXPECT_EQ(protectionLabelOf(c.value), c.label) << c.value;
  }
  // Band n is row n, and its label is the one protectionLabel gives for it.
  for (UvBand n = 0; n < static_cast<UvBand>(uvBands().size()); ++n)
    EXPECT_EQ(protectionLabel(n), uvBands()[n].label);
}

// With as many frames as there are bands, a band can serve as a frame number; adding a band
// without a frame to match fails here.
TEST(UvBand, FramesOfTheUvPicturesMatchTheBands) {
  test::ManifestArt art;
  for (const char* name : {"s1_64", "solmaforo1"}) {
    ImagePtr image = art.image(name);
    ASSERT_NE(image, nullptr) << name;
    EXPECT_EQ(image->frames(), static_cast<int>(uvBands().size())) << name;
  }
}

}  // namespace
}  // namespace tc
