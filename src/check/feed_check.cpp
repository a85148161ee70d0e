#include "check/feed_check.h"

#include <algorithm>

#include "check/feed_facts.h"
#include "feed/feed_parse.h"
#include "feed/image_sections.h"
#include "platform/picture_link.h"
#include "platform/utf8.h"

namespace tc {

namespace {

/// Lines that are not all UTF-8, and what the app makes of them.
void checkEncoding(const FeedFacts& f, Report& r) {
  for (const IniLine& line : f.lines) {
    const size_t valid = utf8::validPrefix(line.raw);
    if (valid == line.raw.size()) continue;
    const size_t column = 1 + utf8::count(std::string_view(line.raw).substr(0, valid));
    r.at(Severity::warning, line, static_cast<int>(column),
         "not UTF-8: the app reads the bytes that are not UTF-8 as Windows-1252, and the line "
         "as " + quoted(line.text));
  }
}

}  // namespace

FeedFacts::FeedFacts(std::string_view bytes) {
  ini.load(bytes, &lines);
  ini.recordLookups(&lookups);
  model = parseFeed(ini);
  ini.recordLookups(nullptr);
  for (const IniLine& l : lines)
    if (l.kind == IniLine::Kind::key && l.kept) kept_.emplace(Name{l.section, l.key}, &l);
  for (const IniLookup& k : lookups) read_.emplace(k.section, k.key);
}

const IniLine* FeedFacts::kept(std::string_view section, std::string_view key) const {
  const auto it = kept_.find(Name{section, key});
  return it == kept_.end() ? nullptr : it->second;
}

bool FeedFacts::read(std::string_view section, std::string_view key) const {
  return read_.count(Name{section, key}) > 0;
}

std::string screenOf(std::string_view section, std::string_view key) {
  if (section == "SYS")
    return key == "nick" || key.starts_with("social") ? "Menu" : "";
  if (section == "AVISOS") return key == "novedad" ? "Menu" : "";
  if (section == "P") {
    const bool uv = key == "solmaforo" || (key.size() == 1 && key[0] >= 'a' && key[0] <= 'e');
    return uv ? "Solmaforo" : "clima_hoy";
  }
  if (section == "NOTICIA") return "notisias_semanales2";
  for (const ImageSection& s : kImageSections)
    if (section == s.ini) return std::string(s.screen);
  return "";
}

void Report::at(Severity s, const IniLine& line, int column, const std::string& message) {
  const bool key = line.kind == IniLine::Kind::key && line.inSection;
  const std::string where = key ? "[" + line.section + "] " + line.key + ": " : "";
  diagnostics_.push_back({s, line.number, column, where + message,
                          key ? screenOf(line.section, line.key) : ""});
}

void Report::atFile(Severity s, const std::string& message) {
  diagnostics_.push_back({s, 0, 0, message, ""});
}

std::vector<Diagnostic> Report::take() {
  sortDiagnostics(diagnostics_);
  return std::move(diagnostics_);
}

std::vector<Diagnostic> checkFeed(std::string_view bytes) {
  Report report;
  if (bytes == "null") {
    // The app takes such a body for a failed reply: it shows the reminder and reads nothing.
    report.atFile(Severity::error,
                  "the feed is \"null\": the app takes it for a failed download and reads "
                  "nothing of it");
    return report.take();
  }
  FeedFacts f(bytes);
  checkEncoding(f, report);
  checkStructure(f, report);
  checkValues(f, report);
  checkNews(f, report);
  return report.take();
}

std::vector<FeedPicture> feedPictures(std::string_view bytes) {
  const FeedFacts f(bytes);
  std::vector<FeedPicture> out;
  const auto add = [&](const std::string& section, const std::string& key, std::string name) {
    const IniLine* l = f.kept(section, key);
    if (!l || l->value.empty() || !loaderTakesLink(l->value)) return;
    out.push_back({l->value, std::move(name),
                   {Severity::error, l->number, l->valueColumn, "", screenOf(section, key)},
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
  d.message = picture.key + ": the app shows no picture from " + quoted(picture.link) + ": " +
              reason;
  return d;
}

}  // namespace tc
