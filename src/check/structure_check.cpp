// Keys and sections that the app never reads, repeated keys, and numbers it reads as 0.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "check/feed_facts.h"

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
      const std::string range = f.family + std::to_string(numbers.front()) + " to " + f.family +
                                std::to_string(numbers.back());
      if (f.digits.size() > 1 && f.digits[0] == '0') {
        const std::string plain = f.family + std::to_string(std::stoi(f.digits));
        if (here.count(plain))
          return "never read: key numbers have no leading zeros (the app reads " + plain + ")";
      }
      return "never read: [" + line.section + "] holds " + range;
    }
  }
  if (const std::string elsewhere = sectionsReading(known, line.key); !elsewhere.empty())
    return "never read here: the app reads " + line.key + " from " + elsewhere;
  const std::string suggestion = nearest(line.key, here);
  return "unknown key, never read" +
         (suggestion.empty() ? std::string() : " (did you mean " + suggestion + "?)");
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
  std::string message = "empty value: it reads as 0";
  if (line.value.find_first_not_of(" \t") != std::string::npos) {
    message = quoted(line.value) + " is no number the app reads: it reads as 0";
    std::string dotted = line.value;
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    IniReader probe;
    probe.load("[S]\nk=" + dotted);
    if (dotted != line.value && !std::isnan(probe.number("S", "k", nan)))
      message += " (a decimal is written with a point: " + dotted + ")";
  }
  r.atValue(Severity::warning, line, 0, message);
}

void checkKeyLine(const FeedFacts& f, const Known& known, const IniLine& line, Report& r) {
  if (!line.inSection) {
    r.at(Severity::warning, line, line.keyColumn,
         "key " + line.key + " before any section: the app ignores it");
    return;
  }
  if (!known.keys.count(line.section)) return;  // the section is reported once
  if (!line.kept) {
    const IniLine* first = f.kept(line.section, line.key);
    r.at(Severity::warning, line, line.keyColumn,
         "repeated key: the app keeps the value on line " +
             std::to_string(first ? first->number : 0) + " and ignores this one");
    return;
  }
  if (!f.read(line.section, line.key)) {
    r.at(Severity::warning, line, line.keyColumn, unreadKey(known, line));
    return;
  }
  if (known.numbers.at(line.section + " " + line.key)) checkNumber(f, line, r);
}

}  // namespace

void checkStructure(const FeedFacts& f, Report& r) {
  const Known known(f.lookups);
  bool anySection = false;
  for (const IniLine& line : f.lines) {
    switch (line.kind) {
      case IniLine::Kind::section:
        if (known.keys.count(line.section)) {
          anySection = true;
        } else {
          const std::string suggestion = nearest(line.section, sectionNames(known));
          r.at(Severity::warning, line, 1,
               "unknown section [" + line.section + "]: the app reads nothing in it" +
                   (suggestion.empty() ? "" : " (did you mean [" + suggestion + "]?)"));
        }
        break;
      case IniLine::Kind::key: checkKeyLine(f, known, line, r); break;
      case IniLine::Kind::other:
        r.at(Severity::warning, line, 1,
             "neither a section, a key nor a comment: the app ignores the line");
        break;
      default: break;
    }
  }
  if (!anySection)
    r.atFile(Severity::error,
             "no section that the app reads: every text of the feed is empty and every number "
             "0");
}

}  // namespace tc
