/*
 * Judges a feed by running the app's own parser over its bytes. Bytes that the app would not read
 * give a single error; otherwise FeedFacts parses the feed while noting which keys are looked up,
 * then walks the lines again to tie those keys to their places. The check passes work from these
 * facts and put their findings into a Report, which caps, counts and sorts them. feedPictures uses
 * the same facts to list picture links, and pictureNotShown completes the diagnostic of one that
 * shows nothing.
 */
#include "check/feed_check.h"

#include <algorithm>

#include "check/feed_facts.h"
#include "feed/feed_parse.h"
#include "feed/image_sections.h"
#include "platform/budgets.h"
#include "platform/picture_link.h"
#include "platform/translate.h"
#include "platform/utf8.h"

namespace tc {

namespace {

/// Of each rule, how many diagnostics are listed before the rest are only counted.
constexpr size_t kListedPerRule = 100;

/// Whether the feed was saved as UTF-16: a byte-order mark of it, or a first character that
/// is ASCII with a NUL byte beside it.
bool utf16(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  // Exactly one of the first two bytes is NUL: "[" is 5B 00 or 00 5B in UTF-16, by byte order. Two
  // NULs, or none, do not count.
  return bytes.size() >= 2 && (bytes[0] == '\0') != (bytes[1] == '\0');
}

/// What stops the app from reading the feed at all; "" when it reads it.
std::string unreadable(std::string_view bytes) {
  // A feed of exactly the limit passes; checkFeedFiles reads up to one byte beyond it so that this
  // test can tell.
  if (bytes.size() > kMaxBodyBytes)
    return formatMessage(tr("the feed holds more than {1} MiB, the most the app takes: it "
                            "refuses the download, shows the data reminder and reads nothing "
                            "of it"),
                         {std::to_string(kMaxBodyBytes >> 20)});
  if (bytes == "null")
    return tr("the feed is \"null\": the app takes it for a failed download and reads nothing "
              "of it");
  if (utf16(bytes))
    return tr("the file is UTF-16: the app reads UTF-8 and finds no section in it (save it as "
              "UTF-8)");
  return "";
}

}  // namespace

FeedFacts::FeedFacts(std::string_view bytes) : bytes_(bytes) {
  ini.load(bytes);
  // Recording is on for parseFeed alone, so that lookups made afterwards do not pass for keys the
  // app reads.
  ini.recordLookups(&lookups);
  model = parseFeed(ini);
  ini.recordLookups(nullptr);
  // Filled before the walk below, which asks read() about the kept keys.
  for (const IniLookup& k : lookups) read_.emplace(k.section, k.key);
  eachLine([this](const IniLine& l) {
    if (l.kind == IniLine::Kind::section) sections_.insert(l.section);
    if (l.kind != IniLine::Kind::key || !l.kept) return;
    keptLines_.emplace(Name{l.section, l.key}, l.number);
    if (read(l.section, l.key)) kept_.emplace(Name{l.section, l.key}, l);
  });
}

// Parses the whole feed again at every call. A line needed after the callback has to be copied, as
// the constructor does for kept_.
void FeedFacts::eachLine(const std::function<void(const IniLine&)>& each) const {
  IniReader walker;
  walker.load(bytes_, [&](IniLine&& line) { each(line); });
}

// Null also for a key that stands in the feed but that the parse did not look up; keptLine finds
// those too. The pointer leads into kept_, so it lasts no longer than these facts.
const IniLine* FeedFacts::kept(std::string_view section, std::string_view key) const {
  const auto it = kept_.find(Name{section, key});
  return it == kept_.end() ? nullptr : &it->second;
}

int FeedFacts::keptLine(std::string_view section, std::string_view key) const {
  const auto it = keptLines_.find(Name{section, key});
  return it == keptLines_.end() ? 0 : it->second;
}

bool FeedFacts::read(std::string_view section, std::string_view key) const {
  return read_.count(Name{section, key}) > 0;
}

std::string screenOf(std::string_view section, std::string_view key) {
  if (section == "SYS")
    return key == "nick" || key.starts_with("social") ? "Menu" : "";
  if (section == "AVISOS") return key == "novedad" ? "Menu" : "";
  if (section == "P") {
    // "c" and "solmaforo" give Solmaforo; "f" and "ab" give clima_hoy.
    const bool uv = key == "solmaforo" || (key.size() == 1 && key[0] >= 'a' && key[0] <= 'e');
    return uv ? "Solmaforo" : "clima_hoy";
  }
  if (section == "NOTICIA") return "notisias_semanales2";
  for (const ImageSection& s : kImageSections)
    if (section == s.ini) return std::string(s.screen);
  return "";
}

void Report::at(Severity s, const char* rule, const IniLine& line, int column,
                const std::string& message) {
  const bool key = line.kind == IniLine::Kind::key && line.inSection;
  const std::string where = key ? "[" + line.section + "] " + line.key + ": " : "";
  add({s, line.number, column, where + message, key ? screenOf(line.section, line.key) : "",
       rule});
}

void Report::atFile(Severity s, const char* rule, const std::string& message) {
  add({s, 0, 0, message, "", rule});
}

void Report::add(Diagnostic d) {
  // The count is compared before it is raised: of 130 findings of one rule, 100 are listed and 30
  // only counted.
  if (listed_[d.rule]++ < kListedPerRule) {
    diagnostics_.push_back(std::move(d));
    return;
  }
  Unlisted& u = unlisted_[d.rule];
  // The worst severity is kept, so that an error past the limit still makes checkStatus return 1.
  u.severity = std::max(u.severity, d.severity);
  ++u.count;
}

std::vector<Diagnostic> Report::take() {
  for (const auto& [rule, u] : unlisted_)
    diagnostics_.push_back({u.severity, 0, 0,
                            formatMessage(tr("{1} more like the {2} listed, not listed"),
                                          {std::to_string(u.count),
                                           std::to_string(kListedPerRule)}),
                            "", rule});
  unlisted_.clear();
  sortDiagnostics(diagnostics_);
  return std::move(diagnostics_);
}

std::vector<Diagnostic> checkFeed(std::string_view bytes, const FontMetrics* fonts) {
  Report report;
  if (const std::string why = unreadable(bytes); !why.empty()) {
    report.atFile(Severity::error, "feed-unreadable", why);
    return report.take();
  }
  FeedFacts f(bytes);
  // The order of the passes decides which findings of a shared rule are listed before the limit,
  // and the stable sort keeps it among findings at the same place.
  checkLines(f, report);
  checkValues(f, report);
  checkNews(f, fonts, report);
  return report.take();
}

std::vector<FeedPicture> feedPictures(std::string_view bytes) {
  if (!unreadable(bytes).empty()) return {};
  const FeedFacts f(bytes);
  std::vector<FeedPicture> out;
  const auto add = [&](const std::string& section, const std::string& key, std::string name) {
    const IniLine* l = f.kept(section, key);
    if (!l || l->value.empty() || !loaderTakesLink(l->value)) return;
    // The message stays empty until pictureNotShown fills it in. A link used in two slots is
    // listed twice, each with its own place.
    out.push_back({l->value, std::move(name),
                   {Severity::error, l->number, l->valueColumn, "", screenOf(section, key),
                    "picture-not-shown"},
                   "[" + section + "] " + key});
  };
  add("SYS", "link1", "ban1");
  add("SYS", "link2", "ban2");
  for (const ImageSection& s : kImageSections)
    for (int slot = 1; slot <= s.slots; ++slot)
      add(std::string(s.ini), "link" + std::to_string(slot), slotName(s, slot));
  return out;
}

Diagnostic pictureNotShown(const FeedPicture& picture, const std::string& reason) {
  Diagnostic d = picture.at;
  d.message = formatMessage(tr("{1}: the app shows no picture from {2}: {3}"),
                            {picture.key, quoted(picture.link), reason});
  return d;
}

}  // namespace tc
