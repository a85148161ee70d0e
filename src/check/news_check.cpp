// News lines whose markup does what the publisher probably did not mean: prefixes that eat
// characters, codes that select nothing, hidden lines, text below the furthest scroll.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "check/feed_facts.h"
#include "feed/image_sections.h"
#include "platform/draw.h"
#include "platform/translate.h"
#include "screens/publications/line_markup.h"
#include "ui/scrolling.h"

namespace tc {

namespace {

/// The lowest content y that the display ever shows on the news screen.
constexpr double kNewsSeenBottom = furthestViewTop() + kDisplayHeight;

std::string joined(const NewsLine& n) { return std::string(n.prefix) + n.selector; }

/// A hint when the code with its letters in the other case would select something.
std::string caseHint(std::string_view prefix, const std::string& code) {
  std::string other = code;
  for (char& c : other)
    c = static_cast<char>(std::isupper(static_cast<unsigned char>(c))
                              ? std::tolower(static_cast<unsigned char>(c))
                              : std::toupper(static_cast<unsigned char>(c)));
  const NewsLine retry = readNewsLine(std::string(prefix) + other);
  if (other == code || !(retry.font || retry.image || retry.colour || retry.fill)) return "";
  return formatMessage(tr(" (did you mean \"{1}\"?)"), {std::string(prefix) + other});
}

/// The bank image of an "@" or "*" line whose slot has no link, as a message; "" otherwise.
std::string missingPicture(const ContentModel& m, const MarkupImage& image) {
  if (!image.fromBank) return "";
  const ImageSection* section = findImageSection(image.name[0]);
  if (!section) return "";
  const std::span<const ImageSlot> slots = sectionSlots(m, *section);
  const size_t s = static_cast<size_t>(image.name[1] - '1');
  if (s >= slots.size() || !slots[s].link.empty()) return "";
  return formatMessage(tr("image {1} has no link in the feed: nothing is drawn"), {image.name});
}

std::string hidesLine(const NewsLine& n) {
  return formatMessage(tr("\"{1}\" hides the whole line"), {joined(n)});
}

/// What is wrong with a line's prefix; "" when nothing is.
std::string prefixProblem(const NewsLine& n) {
  if (n.prefix.size() != 1) return "";
  const bool endsLine = !n.showsBody();
  switch (n.prefix[0]) {
    case '+':
      if (n.font) return "";
      if (n.selector.empty()) return tr("\"+\" alone shows nothing and changes nothing");
      if (endsLine) return hidesLine(n);
      return formatMessage(tr("\"{1}\" is no font letter (A to E): \"{2}\" is dropped"),
                           {n.selector, joined(n)}) +
             caseHint("+", n.selector);
    case '*':
      if (n.image) return "";
      if (n.selector.empty()) return tr("\"*\" alone shows nothing and changes nothing");
      if (endsLine) return hidesLine(n);
      return formatMessage(tr("\"{1}\" selects no news image (*1 to *5) and is dropped"),
                           {joined(n)});
    case '@':
      if (n.image) return "";
      return formatMessage(tr("\"{1}\" selects no image and is dropped"), {joined(n)}) +
             caseHint("@", n.selector);
    case '%':
    case '$':
      if (n.colour || n.fill) return "";
      return formatMessage(tr("\"{1}\" selects no colour (01 to 19) and is dropped"),
                           {joined(n)});
    default: return "";
  }
}

/// Where a line's body text stands: its top, its bottom (that of its last wrapped line) and
/// how many lines it is drawn as.
struct BodyBand {
  const IniLine* line = nullptr;
  int n = 0;
  double top = 0, bottom = 0;
  size_t lines = 1;
};

/// The markup state that the check follows down the lines: the font and row step in force,
/// and the body text drawn last.
struct NewsWalk {
  const FontMetrics* fonts = nullptr;
  FontId font = FontId::font1;
  double rowStep = kNewsRow;
  std::optional<BodyBand> last;
};

/// The band of line n's body text `rest`, measured in the font in force when there are fonts.
BodyBand bodyBand(const NewsWalk& w, const IniLine& line, int n, std::string_view rest) {
  BodyBand b{&line, n, kNewsTop + w.rowStep * n, 0, 1};
  if (!w.fonts) return b;
  b.lines = std::max<size_t>(
      1, layoutText(*w.fonts, w.font, rest, kNewsWrap.width, kNewsWrap.step).size());
  b.bottom = b.top + kNewsWrap.step * static_cast<double>(b.lines - 1) +
             w.fonts->lineHeight(w.font);
  return b;
}

/// Body text that runs into the next body text below it, or past the furthest the screen
/// scrolls.
void checkBand(NewsWalk& w, const BodyBand& b, Report& r) {
  if (w.last && w.last->lines > 1 && b.top >= w.last->top && b.top < w.last->bottom)
    r.atValue(Severity::warning, "news-overlap", *w.last->line, 0,
              formatMessage(tr("the text wraps to {1} lines, down to y {2}, and runs into the "
                               "text of l{3} at y {4} (each line has a row of {5}): shorten "
                               "it, or leave the lines below it empty"),
                            {std::to_string(w.last->lines), numberText(std::round(w.last->bottom)),
                             std::to_string(b.n), numberText(b.top), numberText(w.rowStep)}));
  w.last = b;
  if (w.fonts && b.top < kNewsSeenBottom && b.bottom > kNewsSeenBottom)
    r.atValue(Severity::warning, "news-below-scroll", *b.line, 0,
              formatMessage(tr("the text runs down to y {1}, and the screen never shows more "
                               "than y 0 to {2}: its end is never seen"),
                            {numberText(std::round(b.bottom)), numberText(kNewsSeenBottom)}));
}

void checkLine(const FeedFacts& f, const IniLine& line, int n, NewsWalk& w, Report& r) {
  const std::string& text = f.model.arraynoticia[static_cast<size_t>(n)];
  const NewsLine news = readNewsLine(text);
  if (news.font) {
    w.rowStep = news.font->rowStep;
    w.font = news.font->font;
  }
  if (news.prefix == "#") {
    r.atValue(Severity::note, "news-hidden", line, 0,
              tr("hidden: a line that begins with \"#\" shows nothing"));
    return;
  }
  if (std::string p = prefixProblem(news); !p.empty())
    r.atValue(Severity::warning, "news-prefix", line, 0, p);
  if (news.font && !charAt(text, 2).empty() && charAt(text, 2) != " ")
    r.atValue(Severity::warning, "news-font-letter", line, 2,
              formatMessage(tr("\"{1}\" is dropped with the font letter: put a blank after "
                               "\"+{2}\""),
                            {charAt(text, 2), news.selector}));
  if (news.image)
    if (std::string p = missingPicture(f.model, *news.image); !p.empty())
      r.atValue(Severity::warning, "news-picture", line, 0, p);
  if (!news.showsBody() || news.rest.empty()) return;
  const BodyBand band = bodyBand(w, line, n, news.rest);
  if (band.top >= kNewsSeenBottom) {
    r.atValue(Severity::warning, "news-below-scroll", line, static_cast<int>(news.cut),
              formatMessage(tr("the text starts at y {1}, and the screen never shows more "
                               "than y 0 to {2}: it is never seen"),
                            {numberText(band.top), numberText(kNewsSeenBottom)}));
    return;
  }
  checkBand(w, band, r);
}

}  // namespace

void checkNews(const FeedFacts& f, const FontMetrics* fonts, Report& r) {
  NewsWalk walk;
  walk.fonts = fonts;
  for (int n = 1; n <= ContentModel::kNewsLines; ++n)
    if (const IniLine* line = f.kept("NOTICIA", "l" + std::to_string(n)))
      checkLine(f, *line, n, walk, r);  // an absent line is empty and changes nothing
}

}  // namespace tc
