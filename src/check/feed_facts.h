#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/diagnostic.h"
#include "feed/content_model.h"
#include "platform/ini.h"

namespace tc {

/// What the checks of a feed look at: every line as the reader took it, every key the parse
/// asked for, and the model the parse made.
struct FeedFacts {
  /// Reads `bytes` as the app reads a reply body, recording what the parse asks for.
  explicit FeedFacts(std::string_view bytes);
  FeedFacts(const FeedFacts&) = delete;  // the indexes point into `lines`
  FeedFacts& operator=(const FeedFacts&) = delete;

  IniReader ini;
  std::vector<IniLine> lines;
  std::vector<IniLookup> lookups;
  ContentModel model;

  /// The line whose value the app takes for the key, or nullptr when the key is absent.
  const IniLine* kept(std::string_view section, std::string_view key) const;
  /// Whether the parse asked for the key in the section.
  bool read(std::string_view section, std::string_view key) const;

 private:
  using Name = std::pair<std::string, std::string>;  ///< section, key
  std::map<Name, const IniLine*, std::less<>> kept_;
  std::set<Name, std::less<>> read_;
};

/// The screen that shows what a key of a section feeds; empty for every screen or none.
std::string screenOf(std::string_view section, std::string_view key);

/// Collects the diagnostics of one feed.
class Report {
 public:
  /// A diagnostic at `column` (1-based) of `line`, about the screen of its key. The section
  /// and key of a key line are named in front of the message.
  void at(Severity s, const IniLine& line, int column, const std::string& message);
  /// The same, `offset` characters into the line's value.
  void atValue(Severity s, const IniLine& line, int offset, const std::string& message) {
    at(s, line, line.valueColumn + offset, message);
  }
  /// A diagnostic about the whole feed.
  void atFile(Severity s, const std::string& message);
  /// The diagnostics in line and column order.
  std::vector<Diagnostic> take();

 private:
  std::vector<Diagnostic> diagnostics_;
};

void checkStructure(const FeedFacts& f, Report& r);
void checkValues(const FeedFacts& f, Report& r);
void checkNews(const FeedFacts& f, Report& r);

}  // namespace tc
