#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "feed/content_model.h"
#include "feed/image_bank.h"
#include "platform/draw.h"
#include "platform/image.h"

namespace tc {

/// Where the magazine's lines start: line n sits on the fixed row 280 + 25 n.
inline constexpr double kNewsTop = 280;
inline constexpr double kNewsRow = 25;
/// How body text wraps: broken to fit 460 units, lines 20 units apart.
inline constexpr Wrap kNewsWrap{460, 20};

/// The fixed row of line n, where prefix actions (aligned and rotated texts, separator lines,
/// images) are placed whatever the row step.
constexpr double fixedRow(int n) { return kNewsTop + kNewsRow * n; }

/// The text after the first `count` characters (UTF-8 code points) of `s`; the empty text
/// when `s` holds fewer. A multibyte character is never cut in half.
std::string_view dropChars(std::string_view s, size_t count);
/// Character `index` of `s` (counted from 0) as text, or the empty text beyond the end.
std::string_view charAt(std::string_view s, size_t index);

/// A colour code "01" to "19" of "%" and "$" lines; nullopt for any other text.
std::optional<Color> markupColour(std::string_view code);

/// An image that an "@" line's code stands for, and the x it is drawn at.
struct MarkupImage {
  std::string name;  ///< bank handle or art name
  bool fromBank = false;
  double x = 20;
};
/// The image of an "@" code ("s3", "b0", "tt", ...); nullopt for a pair outside the table.
std::optional<MarkupImage> markupImage(std::string_view code);

/// The app's art that "@" codes can stand for, by name, resolved once by the element that
/// draws the lines.
using MarkupArt = std::map<std::string, ImagePtr, std::less<>>;
/// Every art image of `art` that an "@" code can stand for; a name that `art` lacks stops the
/// app.
MarkupArt markupArt(const Art& art);

/// A font letter of a "+" line and what it selects.
struct FontLetter {
  char letter;
  FontId font;
  double rowStep;
};

/// What the prefix of one magazine line asks for, read before anything is drawn.
struct NewsLine {
  std::string_view prefix;  ///< the line's first character (empty for an empty line)
  std::string selector;     ///< the selector once the prefix is handled
  size_t cut = 0;           ///< characters cut from the front
  std::string_view rest;    ///< what remains after the cut
  const FontLetter* font = nullptr;  ///< "+" and a font letter
  std::optional<MarkupImage> image;  ///< "@" and an image code, "*" and "1" to "5"
  std::optional<Color> colour;       ///< "%" and a colour code
  std::optional<Color> fill;         ///< "$" and a colour code

  /// Whether `rest` is drawn as body text: the selector is none of the eight that end a line.
  bool showsBody() const;
};
/// Reads line text `l` by its prefix; `l` must outlive the result.
NewsLine readNewsLine(std::string_view l);

/// Draws the magazine's 110 lines onto `c` with the markup state at its start values (font1,
/// yellow, row step 25). Leaves the font and colour of the last line in force. Returns the
/// background fill that the last "$" line with a colour code asks for, if any.
std::optional<Color> drawNewsLines(Canvas& c, const ContentModel& m, const ImageBank& bank,
                                   const MarkupArt& art);

}  // namespace tc
