#pragma once
#include <array>
#include <string>
#include <vector>

namespace tc {

/// One image of an image section of the feed.
struct ImageSlot {
  std::string cabecera;  ///< caption
  std::string link;      ///< URL of the picture
  double strech = 0;     ///< scale in percent

  bool operator==(const ImageSlot&) const = default;
};

/// Tells one model from another: a new number for every model made, copied or put in, so
/// that what is made of a model's texts is kept while the model stays the same and made again
/// once another comes in. Not part of what a model holds: models of the same feed are equal.
class ModelRevision {
 public:
  ModelRevision() : number_(next()) {}
  ModelRevision(const ModelRevision&) : ModelRevision() {}
  ModelRevision& operator=(const ModelRevision&) {
    number_ = next();
    return *this;
  }
  bool operator==(const ModelRevision&) const { return true; }
  unsigned long long number() const { return number_; }

 private:
  static unsigned long long next();
  unsigned long long number_;
};

/// Everything parsed from the feed. Before any parse every field holds the value of an
/// absent key: empty texts and zeros. Written only by the feed parse.
struct ContentModel {
  static constexpr int kTowns = 20;
  static constexpr int kNewsLines = 110;

  /// Every image section holds its slot count of empty slots (feed/image_sections.h).
  ContentModel();

  std::string estado, nick;
  std::string baner1, baner2;  ///< links of the bank images ban1 and ban2
  double control = 0;
  std::array<std::string, 6> social;  ///< social[1] to social[5]; social[0] unused

  std::vector<ImageSlot> arraypub;
  double active = 0;
  std::string novedad;

  /// Entry 0 the bulletin; town k (1 to 20) in entries 5k-4 to 5k.
  std::array<std::string, 101> arrayclima;
  double sol = 0, aa = 0, b = 0, c = 0, d = 0, e = 0;
  double creamapa = 0, despliega = 0;

  std::vector<ImageSlot> arraycli, arraysat, arraytor, arraynot, arraydatos, arrayinf;

  /// Entries 1 to 110; entry 0 unused.
  std::array<std::string, 111> arraynoticia;

  // Town k's five entries, k from 1 to 20.
  const std::string& townName(int k) const { return arrayclima[5 * k - 4]; }
  const std::string& townTemperature(int k) const { return arrayclima[5 * k - 3]; }
  const std::string& townSky(int k) const { return arrayclima[5 * k - 2]; }
  const std::string& townUv(int k) const { return arrayclima[5 * k - 1]; }
  const std::string& townFps(int k) const { return arrayclima[5 * k]; }

  /// Changes whenever the model is put in whole, the only way the app changes it.
  ModelRevision revision;

  bool operator==(const ContentModel&) const = default;
};

/// How many towns, counted from town 1, a list that shows "up to despliega" towns holds:
/// the whole numbers j >= 1 with j < despliega + 1, never more than the 20 the model holds.
/// Every reader of despliega counts through this, so no value of it can loop or overrun.
int townsToShow(double despliega);

/// A feed number as the app shows it: an integer when whole ("7", "-0.0" as "0") and with two
/// decimals otherwise ("11.50"). Whole values beyond what an integer spells in 15 digits,
/// such as 1e300, take the short exponent form ("1e+300") instead of 300 digits.
std::string numberText(double value);

}  // namespace tc
