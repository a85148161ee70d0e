#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/diagnostic.h"
#include "platform/draw.h"
#include "feed/content_model.h"
#include "platform/ini.h"

namespace tc {

/// What the checks of a feed look at: every key the parse asked for, the model the parse made,
/// the lines of the keys it read, and every line again on request. A feed may hold a million
/// lines: only the lines of the keys the app reads are kept.
struct FeedFacts {
  /// Reads `bytes` as the app reads a reply body, recording what the parse asks for. The
  /// facts refer to `bytes`, which must outlive them.
  explicit FeedFacts(std::string_view bytes);

  IniReader ini;
  std::vector<IniLookup> lookups;
  ContentModel model;

  /// The line whose value the app takes for a key it reads, or nullptr when it is absent.
  const IniLine* kept(std::string_view section, std::string_view key) const;
  /// The line number whose value the app keeps for any key, or 0 when the key is absent.
  int keptLine(std::string_view section, std::string_view key) const;
  /// Whether the parse asked for the key in the section.
  bool read(std::string_view section, std::string_view key) const;
  /// Whether the feed opens the section.
  bool hasSection(std::string_view section) const { return sections_.count(section) > 0; }
  /// The feed as it was given.
  std::string_view bytes() const { return bytes_; }
  /// Hands every line of the feed, as the reader takes it, to `each`.
  void eachLine(const std::function<void(const IniLine&)>& each) const;

 private:
  using Name = std::pair<std::string, std::string>;  ///< section, key
  std::string_view bytes_;
  std::map<Name, IniLine, std::less<>> kept_;
  std::map<Name, int, std::less<>> keptLines_;
  std::set<Name, std::less<>> read_;
  std::set<std::string, std::less<>> sections_;
};

/// The screen that shows what a key of a section feeds; empty for every screen or none.
std::string screenOf(std::string_view section, std::string_view key);

/// Collects the diagnostics of one feed. Of each rule the first hundred are kept, and the rest
/// counted into one more diagnostic, so that a feed of a million like mistakes gives a report
/// that a person reads and a memory that stays small.
class Report {
 public:
  /// A diagnostic of `rule` at `column` (1-based) of `line`, about the screen of its key. The
  /// section and key of a key line are named in front of the message.
  void at(Severity s, const char* rule, const IniLine& line, int column,
          const std::string& message);
  /// The same, `offset` characters into the line's value.
  void atValue(Severity s, const char* rule, const IniLine& line, int offset,
               const std::string& message) {
    at(s, rule, line, line.valueColumn + offset, message);
  }
  /// A diagnostic about the whole feed.
  void atFile(Severity s, const char* rule, const std::string& message);
  /// The diagnostics in line and column order.
  std::vector<Diagnostic> take();

 private:
  void add(Diagnostic d);
  struct Unlisted {
    Severity severity = Severity::note;
    size_t count = 0;
  };
  std::vector<Diagnostic> diagnostics_;
  std::map<std::string, size_t> listed_;
  std::map<std::string, Unlisted> unlisted_;
};

/// The checks that look at each line on its own: its encoding, its kind, its key.
void checkLines(const FeedFacts& f, Report& r);
void checkValues(const FeedFacts& f, Report& r);
/// The news lines; with `fonts`, also where their wrapped text runs.
void checkNews(const FeedFacts& f, const FontMetrics* fonts, Report& r);

}  // namespace tc
