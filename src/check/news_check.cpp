// News lines whose markup does what the publisher probably did not mean: prefixes that eat
// characters, codes that select nothing, hidden lines, text below the furthest scroll.
#include <cctype>

#include "check/feed_facts.h"
#include "feed/image_sections.h"
#include "platform/draw.h"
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
  return " (did you mean \"" + std::string(prefix) + other + "\"?)";
}

/// The bank image of an "@" or "*" line whose slot has no link, as a message; "" otherwise.
std::string missingPicture(const ContentModel& m, const MarkupImage& image) {
  if (!image.fromBank) return "";
  const ImageSection* section = findImageSection(image.name[0]);
  if (!section) return "";
  const std::span<const ImageSlot> slots = sectionSlots(m, *section);
  const size_t s = static_cast<size_t>(image.name[1] - '1');
  if (s >= slots.size() || !slots[s].link.empty()) return "";
  return "image " + image.name + " has no link in the feed: nothing is drawn";
}

/// What is wrong with a line's prefix; "" when nothing is.
std::string prefixProblem(const NewsLine& n) {
  if (n.prefix.size() != 1) return "";
  const bool endsLine = !n.showsBody();
  switch (n.prefix[0]) {
    case '+':
      if (n.font) return "";
      if (n.selector.empty()) return "\"+\" alone shows nothing and changes nothing";
      if (endsLine) return "\"" + joined(n) + "\" hides the whole line";
      return "\"" + n.selector + "\" is no font letter (A to E): \"" + joined(n) +
             "\" is dropped" + caseHint("+", n.selector);
    case '*':
      if (n.image) return "";
      if (n.selector.empty()) return "\"*\" alone shows nothing and changes nothing";
      if (endsLine) return "\"" + joined(n) + "\" hides the whole line";
      return "\"" + joined(n) + "\" selects no news image (*1 to *5) and is dropped";
    case '@':
      if (n.image) return "";
      return "\"" + joined(n) + "\" selects no image and is dropped" + caseHint("@", n.selector);
    case '%':
    case '$':
      if (n.colour || n.fill) return "";
      return "\"" + joined(n) + "\" selects no colour (01 to 19) and is dropped";
    default: return "";
  }
}

void checkLine(const FeedFacts& f, const IniLine& line, int n, double& rowStep, Report& r) {
  const std::string& text = f.model.arraynoticia[static_cast<size_t>(n)];
  const NewsLine news = readNewsLine(text);
  if (news.font) rowStep = news.font->rowStep;
  if (news.prefix == "#") {
    r.atValue(Severity::note, line, 0, "hidden: a line that begins with \"#\" shows nothing");
    return;
  }
  if (std::string p = prefixProblem(news); !p.empty())
    r.atValue(Severity::warning, line, 0, p);
  if (news.font && !charAt(text, 2).empty() && charAt(text, 2) != " ")
    r.atValue(Severity::warning, line, 2,
              "\"" + std::string(charAt(text, 2)) + "\" is dropped with the font letter: put "
              "a blank after \"+" + news.selector + "\"");
  if (news.image)
    if (std::string p = missingPicture(f.model, *news.image); !p.empty())
      r.atValue(Severity::warning, line, 0, p);
  const double y = kNewsTop + rowStep * n;
  if (news.showsBody() && !news.rest.empty() && y >= kNewsSeenBottom)
    r.atValue(Severity::warning, line, static_cast<int>(news.cut),
              "the text starts at y " + numberText(y) + ", and the screen never shows more "
              "than y 0 to " + numberText(kNewsSeenBottom) + ": it is never seen");
}

}  // namespace

void checkNews(const FeedFacts& f, Report& r) {
  double rowStep = kNewsRow;
  for (int n = 1; n <= ContentModel::kNewsLines; ++n)
    if (const IniLine* line = f.kept("NOTICIA", "l" + std::to_string(n)))
      checkLine(f, *line, n, rowStep, r);  // an absent line is empty and changes nothing
}

}  // namespace tc
