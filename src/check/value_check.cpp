// Values that the screens cannot use: switches that select nothing, town counts and UV values
// outside their tables, sky codes without a row, links the app refuses, captions and scales
// that no screen uses.
#include <cctype>
#include <cmath>

#include "check/feed_facts.h"
#include "feed/image_sections.h"
#include "feed/sky_code.h"
#include "feed/uv_band.h"
#include "platform/budgets.h"
#include "platform/link.h"
#include "platform/picture_link.h"
#include "platform/translate.h"
#include "platform/utf8.h"

namespace tc {

namespace {

/// How many slots of a section are shown with their caption by an image view at their
/// scale: all of a gallery's, and slot 1 of the weather images (the view c1 of today's weather
/// in list mode). The others are shown only as bank images (banners, news lines).
int slotsShown(const ImageSection& s) {
  if (!s.title.empty()) return s.slots;
  return s.letter == 'c' ? 1 : 0;
}

bool whole(double v) { return v == std::trunc(v); }

std::string key(const char* family, int n) { return family + std::to_string(n); }

// Each test needs the key's own line as the place to report, so an absent key is passed over. A
// written 0 is silent too, as it is what the model holds for an absent key.
void checkSwitches(const FeedFacts& f, Report& r) {
  const ContentModel& m = f.model;
  if (const IniLine* l = f.kept("SYS", "controlbaners"); l && m.control != 0 && m.control != 1)
    r.atValue(Severity::warning, "switch-selects-nothing", *l, 0,
              formatMessage(tr("{1} selects nothing: only 1 puts the picture of link1 on the "
                               "banners (and that of link2 on the bottom bar); any other value "
                               "keeps the app's own"),
                            {numberText(m.control)}));
  // The range alone would let 2.5 through, between 1 and 6 yet no advert's number, so the value
  // must be whole as well.
  if (const IniLine* l = f.kept("PUB", "publicidad");
      l && m.active != 0 && !(whole(m.active) && m.active >= 1 && m.active <= 6))
    r.atValue(Severity::warning, "switch-selects-nothing", *l, 0,
              formatMessage(tr("{1} selects nothing: 1 to 5 show that advert, 6 rotates "
                               "through the five; any other value keeps the app's own banner"),
                            {numberText(m.active)}));
  if (const IniLine* l = f.kept("P", "despliega")) {
    const int shown = townsToShow(m.despliega);
    // Being above 20 is tested first, so 20.5 gets that message and not the one on whole numbers.
    // Below it, 2.5 is reported with 3 towns shown and -1 with 0, both counted by townsToShow.
    if (m.despliega > ContentModel::kTowns)
      r.atValue(Severity::warning, "town-count", *l, 0,
                formatMessage(tr("{1} is above 20: the app has 20 towns and shows them"),
                              {numberText(m.despliega)}));
    else if (m.despliega < 0 || !whole(m.despliega))
      r.atValue(Severity::warning, "town-count", *l, 0,
                formatMessage(tr("{1} is not a whole number of towns: the app shows {2}"),
                              {numberText(m.despliega), std::to_string(shown)}));
  }
}

void checkUv(const FeedFacts& f, Report& r) {
  const ContentModel& m = f.model;
  const std::pair<const char*, double> values[] = {
      {"solmaforo", m.sol}, {"a", m.aa}, {"b", m.b}, {"c", m.c}, {"d", m.d}, {"e", m.e}};
  for (const auto& [name, value] : values) {
    const IniLine* l = f.kept("P", name);
    // A key the feed lacks is skipped, so the model's default 0 is not judged as if it had been
    // written.
    if (!l || uvBand(value)) continue;
    std::string message = formatMessage(tr("UV value {1} falls in no band (whole values 0 to "
                                           "10, or above 10): no UV picture is drawn for it"),
                                        {numberText(value)});
    // The name is a plain character pointer, so the view makes this compare the letters and not
    // the addresses.
    if (std::string_view(name) == "solmaforo")
      message += formatMessage(tr(", and every town's UV text ends in \"FPS: {1}\""),
                               {kNoBandLabel});
    r.atValue(Severity::warning, "uv-band", *l, 0, message);
  }
}

/// A hint for a sky code with no row, when a near spelling has one.
std::string skyHint(const std::string& code) {
  const size_t first = code.find_first_not_of(" \t");
  const std::string bare = first == std::string::npos
                               ? std::string()
                               : code.substr(first, code.find_last_not_of(" \t") - first + 1);
  // The hints go from blanks to case to zeros and the first that fits is returned. Each is given
  // only if the changed spelling has a row, so the reader is not sent to another code that selects
  // nothing.
  if (bare != code && findSkyCode(bare))
    return formatMessage(tr(" (without the blanks: \"{1}\")"), {bare});
  if (bare.size() == 1 && findSkyCode(std::string(1, char(std::tolower(bare[0])))))
    return tr(" (codes are lower case)");
  const size_t digits = bare.find_first_not_of('0');
  // "01" has its first other character at 1 and is looked up as "1"; a code of zeros only gives
  // npos and no hint.
  if (digits != std::string::npos && digits > 0 && findSkyCode(bare.substr(digits)))
    return formatMessage(tr(" (without the leading zero: \"{1}\")"), {bare.substr(digits)});
  return "";
}

/// Where the unit of a temperature written with one starts (in characters), or npos: the app
/// adds " °C" itself, so "29 °C" shows as "29 °C °C".
size_t unitAt(std::string_view t) {
  // Two different characters that look alike are both accepted as the degree sign. The offset
  // returned is in bytes, which the caller turns into a character position.
  for (const std::string_view degree : {"\u00B0", "\u00BA"})
    if (const size_t at = t.find(degree); at != std::string_view::npos) return at;
  const size_t end = t.find_last_not_of(" \t");
  // Without a degree sign, only a final C after a digit counts as a unit. The test for end 0 keeps
  // end - 1 below from wrapping round to npos.
  if (end == std::string_view::npos || end == 0 || (t[end] != 'C' && t[end] != 'c'))
    return std::string_view::npos;
  const size_t before = t.find_last_not_of(" \t", end - 1);
  if (before == std::string_view::npos || !std::isdigit(static_cast<unsigned char>(t[before])))
    return std::string_view::npos;
  // For "29 C" end is 3 and before is 1, so the unit starts at 2 and includes the blank.
  return before + 1;
}

void checkTemperatureUnits(const FeedFacts& f, Report& r) {
  for (int k = 1; k <= ContentModel::kTowns; ++k) {
    const IniLine* l = f.kept("P", key("t", k));
    if (!l) continue;
    const size_t at = unitAt(l->value);
    if (at == std::string_view::npos) continue;
    const std::string number = l->value.substr(0, l->value.find_last_not_of(" \t", at - 1) + 1);
    // The characters before the unit are counted, so the place passed on is not the raw byte
    // offset. The message quotes the model's text, which already has the added " °C".
    r.atValue(Severity::warning, "temperature-unit", *l,
              static_cast<int>(utf8::count(std::string_view(l->value).substr(0, at))),
              formatMessage(tr("the app adds \" °C\" itself: the town shows {1} (write "
                               "{2}={3})"),
                            {quoted(f.model.townTemperature(k)), key("t", k), number}));
  }
}

/// The first line of the keys of town k, or nullptr when the feed holds none of them.
const IniLine* townBlock(const FeedFacts& f, int k) {
  // A town's keys may stand in any order, so the lowest line number decides and not the order of
  // the families. Reports about an absent key of the town are placed on the line found here.
  const IniLine* first = nullptr;
  for (const char* family : {"cd", "t", "cielo", "uv", "fps"})
    if (const IniLine* l = f.kept("P", key(family, k)); l && (!first || l->number < first->number))
      first = l;
  return first;
}

/// A town that the app shows, checked for a name, a temperature and a sky code.
void checkShownTown(const FeedFacts& f, int k, const IniLine& block, Report& r) {
  const ContentModel& m = f.model;
  const std::string town = m.townName(k).empty()
                               ? formatMessage(tr("town {1}"), {std::to_string(k)})
                               : m.townName(k);
  // A value of blanks counts as missing. When the key is written the report goes to its value;
  // when it is absent it goes to the key of the town's first line, as there is no line of its own
  // to show.
  const auto missing = [&](const char* family, const std::string& what) {
    const IniLine* l = f.kept("P", key(family, k));
    if (l && l->value.find_first_not_of(" \t") != std::string::npos) return;
    const std::string name = key(family, k);
    r.at(Severity::warning, "town-incomplete", l ? *l : block,
         l ? l->valueColumn : block.keyColumn,
         formatMessage(l ? tr("empty {1}: {2}") : tr("no {1}: {2}"), {name, what}));
  };
  missing("cd", formatMessage(tr("the ticker and the forecast show town {1} without a name"),
                              {std::to_string(k)}));
  missing("t", formatMessage(tr("{1} shows the temperature \" °C\", without a number"),
                             {town}));
  const std::string& code = m.townSky(k);
  // An absent cielo and an empty one give the same empty code in the model, so the line decides
  // between them: empty is reported as a code without a row, absent on the town's first line.
  if (const IniLine* l = f.kept("P", key("cielo", k)); l && !findSkyCode(code))
    r.atValue(Severity::warning, "sky-code", *l, 0,
              formatMessage(tr("sky code {1} has no row: no sky text and no icon for {2}"),
                            {quoted(code), town}) +
                  skyHint(code));
  else if (!l)
    r.at(Severity::warning, "sky-code", block, block.keyColumn,
         formatMessage(tr("no cielo{1}: no sky text and no icon for {2}"),
                       {std::to_string(k), town}));
}

/// Towns from..to that despliega shows and the feed holds nothing of.
void missingTowns(const FeedFacts& f, int from, int to, const IniLine& despliega, Report& r) {
  const char* pattern =
      from == to ? tr("despliega is {1}, but [P] holds nothing of town {2} (no cd{2}, t{2} or "
                      "cielo{2}): the forecast shows an empty town with \" °C\"")
                 : tr("despliega is {1}, but [P] holds nothing of towns {2} to {3} (no cd{2}, "
                      "t{2} or cielo{2}): the forecast shows empty towns with \" °C\"");
  r.atValue(Severity::warning, "town-missing", despliega, 0,
            formatMessage(pattern, {numberText(f.model.despliega), std::to_string(from),
                                    std::to_string(to)}));
}

/// The region's name, which the forecast's header shows above the towns.
void checkRegion(const FeedFacts& f, const IniLine& despliega, Report& r) {
  const IniLine* estado = f.kept("SYS", "estado");
  if (estado && estado->value.find_first_not_of(" \t") != std::string::npos) return;
  r.atValue(Severity::warning, "region-name", estado ? *estado : despliega, 0,
            estado ? tr("empty estado: the forecast and every content screen show no region "
                        "name")
                   : tr("no estado in [SYS]: the forecast and every content screen show no "
                        "region name"));
}

void checkTowns(const FeedFacts& f, Report& r) {
  const ContentModel& m = f.model;
  checkTemperatureUnits(f, r);
  const IniLine* despliega = f.kept("P", "despliega");
  // Without despliega shown is 0, so the loop below neither looks at a town nor reports a gap, and
  // the null pointer is not dereferenced there.
  const int shown = despliega ? townsToShow(m.despliega) : 0;
  int missingFrom = 0;
  bool anyTown = false;
  // The extra step past the last shown town closes a gap that reaches the end. With 5 shown and
  // only towns 1 and 2 present, missingFrom becomes 3 at k = 3 and the report for 3 to 5 comes at
  // k = 6.
  for (int k = 1; k <= shown + 1; ++k) {
    const IniLine* block = k <= shown ? townBlock(f, k) : nullptr;
    if (missingFrom && (block || k > shown)) missingTowns(f, missingFrom, k - 1, *despliega, r);
    if (block) {
      missingFrom = 0;
      anyTown = true;
      checkShownTown(f, k, *block, r);
    } else if (!missingFrom) {
      missingFrom = k;
    }
  }
  // A town was found only if shown is at least 1, which needs despliega, so the pointer is set
  // here. If every shown town is missing, the region is not checked.
  if (anyTown) checkRegion(f, *despliega, r);
  // Only the first hidden town with a key is reported, as its message stands for the later ones.
  // Without despliega the search starts at town 1 and the result is an error instead of a note.
  for (int k = shown + 1; k <= ContentModel::kTowns; ++k) {
    const IniLine* l = townBlock(f, k);
    if (!l) continue;
    if (despliega)
      r.atValue(Severity::note, "towns-not-shown", *l, 0,
                formatMessage(tr("despliega is {1}: towns {2} to 20 are not shown"),
                              {numberText(m.despliega), std::to_string(k)}));
    else
      r.atValue(Severity::error, "no-despliega", *l, 0,
                tr("no despliega in [P]: the ticker and the forecast show no town"));
    break;
  }
}

bool hasControls(const std::string& link) {
  // Unsigned bytes keep those of multi-byte UTF-8 text at 0x80 and above; as signed values they
  // would be negative and pass for controls.
  for (unsigned char c : link)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

/// Why the picture loader refuses a link, in the publisher's words.
std::string pictureRefusal(const std::string& link) {
  if (hasControls(link)) return tr("it holds control characters");
  return tr("only http and https links are loaded");
}

/// Why the browser is not handed a social link.
std::string socialRefusal(const std::string& link) {
  if (hasControls(link)) return tr("it holds control characters");
  if (link.size() > kMaxLinkBytes) return tr("it is longer than 2 KiB");
  return tr("only http and https links with a host are opened");
}

void checkPictureLink(const FeedFacts& f, const std::string& section, const std::string& name,
                      Report& r) {
  const IniLine* l = f.kept(section, name);
  // An empty link is no error here: checkSlots warns of it only when a caption stands over it.
  if (!l || l->value.empty() || loaderTakesLink(l->value)) return;
  r.atValue(
      Severity::error, "picture-link", *l, 0,
      formatMessage(tr("the app cannot load the picture {1}: {2}"),
                    {quoted(l->value), pictureRefusal(l->value)}));
}

void checkSlots(const FeedFacts& f, const ImageSection& section, Report& r) {
  const std::span<const ImageSlot> slots = sectionSlots(f.model, section);
  const int shown = slotsShown(section);
  const std::string name(section.ini);
  const IniLine* unshownCaption = nullptr;
  for (int s = 1; s <= static_cast<int>(slots.size()); ++s) {
    const ImageSlot& slot = slots[s - 1];
    // Links are checked before the test on shown, since the pictures of later slots are loaded as
    // well, for banners and news lines.
    checkPictureLink(f, name, key("link", s), r);
    const IniLine* link = f.kept(name, key("link", s));
    const IniLine* caption = f.kept(name, key("cabecera", s));
    if (s > shown) {
      if (caption && !caption->value.empty() && !unshownCaption) unshownCaption = caption;
      continue;
    }
    if (caption && !caption->value.empty() && slot.link.empty())
      r.atValue(Severity::warning, "caption-without-picture", *caption, 0,
                tr("caption without a link: the screen shows it over no picture"));
    // The model holds 0 both for a written 0 and for no strech key, so the key's line picks the
    // message; without it the report goes to the link's line.
    if (!slot.link.empty() && slot.strech <= 0) {
      const IniLine* scale = f.kept(name, key("strech", s));
      r.atValue(Severity::warning, "picture-scale", scale ? *scale : *link, 0,
                scale ? formatMessage(tr("scale {1}: the picture is drawn at no size and takes "
                                         "no room"),
                                      {numberText(slot.strech)})
                      : formatMessage(tr("no strech{1}: the picture is drawn at no size and "
                                         "takes no room"),
                                      {std::to_string(s)}));
    }
  }
  // One note covers the section, placed at the first such caption. A gallery shows all its slots
  // and never gets here, so shown is 0 or, for c, 1, which is why the text can name cabecera1.
  if (unshownCaption)
    r.atValue(Severity::note, "caption-shown-nowhere", *unshownCaption, 0,
              formatMessage(shown == 0 ? tr("the captions of [{1}] are shown nowhere")
                                       : tr("only cabecera1 of [{1}] is shown; the other "
                                            "captions are shown nowhere"),
                            {name}));
}

void checkLinks(const FeedFacts& f, Report& r) {
  checkPictureLink(f, "SYS", "link1", r);
  checkPictureLink(f, "SYS", "link2", r);
  for (int i = 1; i <= 5; ++i) {
    const IniLine* l = f.kept("SYS", key("social", i));
    if (l && !l->value.empty() && !safeBrowserLink(l->value))
      r.atValue(Severity::error, "social-link", *l, 0,
                formatMessage(tr("the bottom bar cannot open {1}: {2}"),
                              {quoted(l->value), socialRefusal(l->value)}));
  }
  for (const ImageSection& section : kImageSections) checkSlots(f, section, r);
  if (const IniLine* l = f.kept("AVISOS", "boletin"); l && !l->value.empty())
    r.atValue(Severity::note, "caption-shown-nowhere", *l, 0,
              tr("the bulletin is stored and shown nowhere"));
}

}  // namespace

// The four groups read the same facts and only add to the report, so none depends on another
// having run; their order is the order in which findings are added.
void checkValues(const FeedFacts& f, Report& r) {
  checkSwitches(f, r);
  checkUv(f, r);
  checkTowns(f, r);
  checkLinks(f, r);
}

}  // namespace tc
