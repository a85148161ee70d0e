// Each line on its own: bytes that are not UTF-8, keys and sections that the app never reads,
// repeated keys, numbers it reads as 0, lines that are none of these.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "check/feed_facts.h"
#include "platform/translate.h"
#include "platform/utf8.h"

namespace tc {

namespace {

/// Edit distance of two names, for suggestions.
size_t distance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = up;
    }
  }
  return row[b.size()];
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

/// The known name nearest to `name`: the same but for letter case, or one or two edits away
/// (one for short names); empty when none is that near.
std::string nearest(std::string_view name, const std::set<std::string>& known) {
  std::string best;
  size_t bestDistance = name.size() <= 4 ? 1 : 2;
  for (const std::string& k : known) {
    if (lower(k) == lower(name)) return k;
    const size_t d = distance(name, k);
    if (d <= bestDistance && (best.empty() || d < bestDistance)) {
      best = k;
      bestDistance = d;
    }
  }
  return best;
}

/// A key of a numbered family, such as "link6": its letters and its number's digits.
struct FamilyKey {
  std::string family, digits;
};
FamilyKey splitFamily(std::string_view key) {
  size_t i = key.size();
  while (i > 0 && std::isdigit(static_cast<unsigned char>(key[i - 1]))) --i;
  return {std::string(key.substr(0, i)), std::string(key.substr(i))};
}

/// What the parse reads, section by section.
struct Known {
  std::map<std::string, std::set<std::string>> keys;  ///< by section
  std::map<std::string, bool> numbers;                ///< "SECTION key": read as a number

  explicit Known(const std::vector<IniLookup>& lookups) {
    for (const IniLookup& k : lookups) {
      keys[k.section].insert(k.key);
      numbers[k.section + " " + k.key] = k.number;
    }
  }
  /// The members of `family` that the section reads, by number.
  std::vector<int> members(const std::string& section, const std::string& family) const {
    std::vector<int> out;
    for (const std::string& k : keys.at(section)) {
      const FamilyKey f = splitFamily(k);
      if (f.family == family && !f.digits.empty()) out.push_back(std::stoi(f.digits));
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

std::string sectionsReading(const Known& known, const std::string& key) {
  std::string out;
  for (const auto& [section, keys] : known.keys)
    if (keys.count(key)) out += (out.empty() ? "[" : ", [") + section + "]";
  return out;
}

/// Why a key that the section does not read is there, as the publisher would put it.
std::string unreadKey(const Known& known, const IniLine& line) {
  const std::set<std::string>& here = known.keys.at(line.section);
  const FamilyKey f = splitFamily(line.key);
  if (!f.digits.empty()) {
    const std::vector<int> numbers = known.members(line.section, f.family);
    if (!numbers.empty()) {
      const std::string first = f.family + std::to_string(numbers.front());
      const std::string last = f.family + std::to_string(numbers.back());
      if (f.digits.size() > 1 && f.digits[0] == '0') {
        const std::string plain = f.family + std::to_string(std::stoi(f.digits));
        if (here.count(plain))
          return formatMessage(
              tr("never read: key numbers have no leading zeros (the app reads {1})"), {plain});
      }
      return formatMessage(tr("never read: [{1}] holds {2} to {3}"), {line.section, first, last});
    }
  }
  if (const std::string elsewhere = sectionsReading(known, line.key); !elsewhere.empty())
    return formatMessage(tr("never read here: the app reads {1} from {2}"), {line.key, elsewhere});
  const std::string suggestion = nearest(line.key, here);
  if (suggestion.empty()) return tr("unknown key, never read");
  return formatMessage(tr("unknown key, never read (did you mean {1}?)"), {suggestion});
}

std::set<std::string> sectionNames(const Known& known) {
  std::set<std::string> out;
  for (const auto& entry : known.keys) out.insert(entry.first);
  return out;
}

/// A number value that the reader reads as 0: what to say about it.
void checkNumber(const FeedFacts& f, const IniLine& line, Report& r) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  if (!std::isnan(f.ini.number(line.section, line.key, nan))) return;
  std::string message = tr("empty value: it reads as 0");
  if (line.value.find_first_not_of(" \t") != std::string::npos) {
    message = formatMessage(tr("{1} is no number the app reads: it reads as 0"),
                            {quoted(line.value)});
    std::string dotted = line.value;
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    IniReader probe;
    probe.load("[S]\nk=" + dotted);
    if (dotted != line.value && !std::isnan(probe.number("S", "k", nan)))
      message += formatMessage(tr(" (a decimal is written with a point: {1})"), {dotted});
  }
  r.atValue(Severity::warning, "not-a-number", line, 0, message);
}

void checkKeyLine(const FeedFacts& f, const Known& known, const IniLine& line, Report& r) {
  if (!line.inSection) {
    r.at(Severity::warning, "key-outside-section", line, line.keyColumn,
         formatMessage(tr("key {1} before any section: the app ignores it"), {line.key}));
    return;
  }
  if (!known.keys.count(line.section)) return;  // the section is reported once
  if (!line.kept) {
    r.at(Severity::warning, "repeated-key", line, line.keyColumn,
         formatMessage(tr("repeated key: the app keeps the value on line {1} and ignores this "
                          "one"),
                       {std::to_string(f.keptLine(line.section, line.key))}));
    return;
  }
  if (!f.read(line.section, line.key)) {
    r.at(Severity::warning, "unknown-key", line, line.keyColumn, unreadKey(known, line));
    return;
  }
  if (known.numbers.at(line.section + " " + line.key)) checkNumber(f, line, r);
}

/// A section that the app does not read: an error when it stands for one the app needs and
/// the feed lacks, since all that the section fills is then lost.
void checkSection(const FeedFacts& f, const Known& known, const IniLine& line, Report& r) {
  const std::string suggestion = nearest(line.section, sectionNames(known));
  if (suggestion.empty()) {
    r.at(Severity::warning, "unknown-section", line, 1,
         formatMessage(tr("unknown section [{1}]: the app reads nothing in it"), {line.section}));
  } else if (f.hasSection(suggestion)) {
    r.at(Severity::warning, "unknown-section", line, 1,
         formatMessage(tr("unknown section [{1}]: the app reads nothing in it (did you mean "
                          "[{2}]?)"),
                       {line.section, suggestion}));
  } else {
    r.at(Severity::error, "unknown-section", line, 1,
         formatMessage(tr("unknown section [{1}]: the app reads nothing in it, and the feed has "
                          "no [{2}]: all that [{2}] fills is lost (did you mean [{2}]?)"),
                       {line.section, suggestion}));
  }
}

/// Whether the feed holds bytes that are not UTF-8 and no character written in UTF-8 beyond
/// ASCII: a file saved as Latin-1 or Windows-1252 throughout.
bool latin1Throughout(std::string_view bytes) {
  bool invalid = false, multibyte = false;
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = utf8::validLength(bytes.substr(i));
    invalid |= n == 0;
    multibyte |= n > 1;
    i += std::max<size_t>(n, 1);
  }
  return invalid && !multibyte;
}

/// A line that is not all UTF-8, and what the app makes of it.
void checkEncoding(const IniLine& line, Report& r) {
  const size_t valid = utf8::validPrefix(line.raw);
  if (valid == line.raw.size()) return;
  const size_t column = 1 + utf8::count(std::string_view(line.raw).substr(0, valid));
  r.at(Severity::warning, "encoding", line, static_cast<int>(column),
       formatMessage(tr("not UTF-8: the app reads the bytes that are not UTF-8 as "
                        "Windows-1252, and the line as {1}"),
                     {quoted(line.text)}));
}

}  // namespace

void checkLines(const FeedFacts& f, Report& r) {
  const Known known(f.lookups);
  bool anySection = false;
  // A file saved as Latin-1 throughout gets one line about it, not one for each accent.
  const bool latin1 = latin1Throughout(f.bytes());
  int latin1Lines = 0, latin1Line = 0, latin1Column = 0;
  f.eachLine([&](const IniLine& line) {
    if (latin1) {
      const size_t valid = utf8::validPrefix(line.raw);
      if (valid < line.raw.size() && !latin1Lines++) {
        latin1Line = line.number;
        latin1Column = 1 + static_cast<int>(valid);
      }
    } else {
      checkEncoding(line, r);
    }
    switch (line.kind) {
      case IniLine::Kind::section:
        if (known.keys.count(line.section)) anySection = true;
        else checkSection(f, known, line, r);
        break;
      case IniLine::Kind::key: checkKeyLine(f, known, line, r); break;
      case IniLine::Kind::other:
        r.at(Severity::warning, "stray-line", line, 1,
             tr("neither a section, a key nor a comment (comments start with \";\"): the app "
                "ignores the line"));
        break;
      default: break;
    }
  });
  if (latin1Lines > 0) {
    IniLine at;
    at.number = latin1Line;
    r.at(Severity::warning, "encoding", at, latin1Column,
         formatMessage(latin1Lines == 1
                           ? tr("the file is Latin-1 (or Windows-1252), not UTF-8: the app reads "
                                "its {1} line with accents as Windows-1252 and shows them as "
                                "meant; saved as UTF-8 it reads the same everywhere")
                           : tr("the file is Latin-1 (or Windows-1252), not UTF-8: the app reads "
                                "its {1} lines with accents as Windows-1252 and shows them as "
                                "meant; saved as UTF-8 it reads the same everywhere"),
                       {std::to_string(latin1Lines)}));
  }
  if (!anySection)
    r.atFile(Severity::error, "no-section",
             tr("no section that the app reads: every text of the feed is empty and every "
                "number 0"));
}

}  // namespace tc
