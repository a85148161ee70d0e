/*
 * Turns the magazine's coded lines into drawing calls. Each line is first parsed, without touching
 * the canvas, into a font, colour, fill, image and remaining text, and is then drawn from that
 * result. Lines must be drawn in order, because a font, colour or row step stays in force for the
 * lines after it until another line changes it. App images have to be resolved through markupArt()
 * beforehand, while bank images are fetched by name at each drawing. The fill is only reported to
 * the caller, not painted here.
 */
#include "screens/publications/line_markup.h"

#include <array>
#include <string>

#include "feed/image_sections.h"
#include "platform/utf8.h"
#include "ui/art_element.h"
#include "ui/header.h"

namespace tc {

namespace {

constexpr std::array<FontLetter, 5> kFontLetters{{{'A', FontId::font3, 35},
                                                  {'B', FontId::font2, 25},
                                                  {'C', FontId::font5, 25},
                                                  {'D', FontId::font4, 12},
                                                  {'E', FontId::font1, 25}}};

/// Codes "01" to "19", in order.
constexpr std::array<Color, 19> kMarkupColours{{
    {0x00, 0xFF, 0xFF}, {0x00, 0x00, 0x00}, {0x00, 0x00, 0xFF}, {0x40, 0x40, 0x40},
    {0xFF, 0x00, 0xFF}, {0x80, 0x80, 0x80}, {0x00, 0x80, 0x00}, {0x00, 0xFF, 0x00},
    {0xC0, 0xC0, 0xC0}, {0x80, 0x00, 0x00}, {0x00, 0x00, 0x80}, {0x80, 0x80, 0x00},
    {0xFF, 0xA0, 0x40}, {0x80, 0x00, 0x80}, {0xFF, 0x00, 0x00}, {0xC0, 0xC0, 0xC0},
    {0x00, 0x80, 0x80}, {0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0x00},
}};

/// The app's own image families of "@" codes: a letter and images "0" to "9". The bank's
/// families are the image sections (feed/image_sections.h).
struct ArtFamily {
  char letter;
  double x;
};
constexpr std::array<ArtFamily, 3> kArtFamilies{{{'b', 0}, {'h', 20}, {'e', 20}}};

/// "tt", "th", ...: the second letter names the large sky icon of that code.
constexpr std::string_view kSkyIconLetters = "thnvrs";

/// The characters after which a line shows nothing more as body text.
bool endsLine(std::string_view selector) {
  // Aligned and rotated prefixes have already drawn the remaining text, so they end the line to
  // keep it from appearing twice. "-" and "=" are absent, so text after a separator still shows as
  // body. "#" has no action of its own, which makes such a line draw nothing.
  constexpr std::array<std::string_view, 8> kEnders{".", ">", "/", "]", "[", "@", "#", "$"};
  for (std::string_view e : kEnders)
    if (selector == e) return true;
  return false;
}

/// The markup state of one frame (font and colour live in the canvas) and the fill asked for.
struct MarkupState {
  Canvas& c;
  const ImageBank& bank;
  const MarkupArt& art;
  double rowStep = kNewsRow;
  std::optional<Color> fill;
};

/// Texts that are empty draw nothing, so an empty remainder leaves no trace.
void plainText(Canvas& c, double x, double y, std::string_view s) {
  if (!s.empty()) c.text(x, y, s);
}

void rotatedText(Canvas& c, double x, double y, std::string_view s, double angle) {
  if (!s.empty()) c.textRotated(x, y, s, angle, {kContentWidth, 1});
}

void drawImage(MarkupState& st, const MarkupImage& img, double y) {
  // markupImage() names only art that markupArt() resolves.
  ImagePtr p = img.fromBank ? st.bank.get(img.name) : st.art.at(img.name);
  st.c.image(p, 0, img.x, y);
}

/// Draws line n with text `l`: the prefix action on the fixed row, the rest as body text.
void drawNewsLine(MarkupState& st, int n, std::string_view l) {
  const NewsLine line = readNewsLine(l);
  Canvas& c = st.c;
  const double y = fixedRow(n);
  // Settings are applied before anything is drawn, so they already hold for this line's own text:
  // "%05Hola" shows "Hola" in the fifth colour.
  if (line.font) {
    c.setFont(line.font->font);
    st.rowStep = line.font->rowStep;
  }
  if (line.colour) c.setColor(*line.colour);
  if (line.fill) st.fill = line.fill;
  if (line.image) drawImage(st, *line.image, y);
  const std::string_view rest = line.rest;
  switch (line.prefix.size() == 1 ? line.prefix[0] : '\0') {
    case '/': rotatedText(c, 16, y, rest, 45); break;
    case '[': rotatedText(c, 10, y, rest, 90); break;
    case ']': rotatedText(c, 440, y, rest, 90); break;
    case '.': plainText(c, (kContentWidth - c.width(rest)) / 2, y, rest); break;
    case '>': plainText(c, kContentWidth - 20 - c.width(rest), y, rest); break;
    case '-': separatorLine(c, y + 15); break;
    case '=':
      separatorLine(c, y + 15);
      separatorLine(c, y + 18);
      break;
    default: break;
  }
  if (line.showsBody() && !rest.empty())
    c.textWrapped(16, kNewsTop + st.rowStep * n, rest, kNewsWrap);
}

}  // namespace

std::string_view dropChars(std::string_view s, size_t count) {
  return s.substr(utf8::offset(s, count));
}

std::string_view charAt(std::string_view s, size_t index) {
  const size_t i = utf8::offset(s, index);
  return i < s.size() ? s.substr(i, utf8::charLength(s, i)) : std::string_view{};
}

bool NewsLine::showsBody() const { return !endsLine(selector); }

NewsLine readNewsLine(std::string_view l) {
  NewsLine line;
  line.prefix = charAt(l, 0);
  line.selector = std::string(line.prefix);
  const char first = line.prefix.size() == 1 ? line.prefix[0] : '\0';
  switch (first) {
    case '/': case '[': case ']': case '.': case '>': case '-': case '=': line.cut = 1; break;
    // A known font letter also swallows the character after it, so "+A Hola" leaves "Hola"; an
    // unknown letter cuts only two characters, and the text keeps the font already in force.
    case '+': {
      line.selector = std::string(charAt(l, 1));
      line.cut = 2;
      for (const FontLetter& f : kFontLetters)
        if (line.selector.size() == 1 && line.selector[0] == f.letter) line.font = &f;
      if (line.font) line.cut = 3;
      break;
    }
    case '*':
      line.selector = std::string(charAt(l, 1));
      line.cut = 2;
      line.image = markupImage("n" + line.selector);
      break;
    case '@': case '%': case '$': {
      // Three characters are cut even when the code is unknown, so a mistyped code vanishes and
      // the text after it still shows.
      line.selector = std::string(charAt(l, 1)) + std::string(charAt(l, 2));
      line.cut = 3;
      if (first == '@') line.image = markupImage(line.selector);
      else if (first == '%') line.colour = markupColour(line.selector);
      else line.fill = markupColour(line.selector);
      break;
    }
    default: break;
  }
  line.rest = dropChars(l, line.cut);
  return line;
}

std::optional<Color> markupColour(std::string_view code) {
  if (code.size() != 2 || code[0] < '0' || code[0] > '9' || code[1] < '0' || code[1] > '9')
    return std::nullopt;
  const int value = (code[0] - '0') * 10 + (code[1] - '0');
  if (value < 1 || value > static_cast<int>(kMarkupColours.size())) return std::nullopt;
  return kMarkupColours[static_cast<size_t>(value - 1)];
}

std::optional<MarkupImage> markupImage(std::string_view code) {
  if (code.size() != 2) return std::nullopt;
  if (code[0] == 't' && kSkyIconLetters.find(code[1]) != std::string_view::npos)
    return MarkupImage{std::string(1, code[1]), false, 20};
  // Sections count their images from 1: with 3 slots, digits 1 to 3 match, while 0 or 4 fall
  // through to the art families, whose digits start at 0.
  if (const ImageSection* s = findImageSection(code[0]))
    if (code[1] >= '1' && code[1] < '1' + s->slots)
      return MarkupImage{std::string(code), true, s->markupX};
  for (const ArtFamily& f : kArtFamilies)
    if (code[0] == f.letter && code[1] >= '0' && code[1] <= '9')
      return MarkupImage{std::string(code), false, f.x};
  return std::nullopt;
}

MarkupArt markupArt(const Art& art) {
  MarkupArt out;
  // Walks the same tables that markupImage() matches against, so each app image it can name is
  // present here; a name missing from this map would make at() throw while drawing.
  const auto add = [&](const std::string& name) { out.emplace(name, artImage(art, name)); };
  for (const ArtFamily& f : kArtFamilies)
    for (char digit = '0'; digit <= '9'; ++digit) add(std::string{f.letter, digit});
  for (char sky : kSkyIconLetters) add(std::string(1, sky));
  return out;
}

std::optional<Color> drawNewsLines(Canvas& c, const ContentModel& m, const ImageBank& bank,
                                   const MarkupArt& art) {
  // The canvas keeps the font and colour last set, so without this reset the first lines would
  // take on those of earlier drawing.
  c.setFont(FontId::font1);
  c.setColor(kYellow);
  MarkupState st{c, bank, art, kNewsRow, std::nullopt};
  for (int n = 1; n <= ContentModel::kNewsLines; ++n)
    drawNewsLine(st, n, m.arraynoticia[static_cast<size_t>(n)]);
  return st.fill;
}

}  // namespace tc
