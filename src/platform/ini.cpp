/*
 * Turns INI text into a map of sections, each a map of keys to values, and answers lookups from
 * it. Loading cuts the text into lines as bytes, decodes each line, classifies it and stores its
 * key under the section in force. A line callback sees the same results that the map is built
 * from. Text and number reads share one lookup, which also feeds the optional log; each load
 * replaces what the one before it stored.
 */
#include "platform/ini.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/decimal.h"
#include "platform/storage.h"
#include "platform/utf8.h"

namespace tc {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

/// Where the line at the start of `raw` ends: at its first CR or LF, or npos. One pass over
/// the bytes, where find_first_of would search its set of two for each of them.
size_t lineEnd(std::string_view raw) {
  const auto end =
      std::find_if(raw.begin(), raw.end(), [](char c) { return c == '\r' || c == '\n'; });
  return end == raw.end() ? std::string_view::npos : static_cast<size_t>(end - raw.begin());
}

/// The characters that Windows puts at 0x80 to 0x9F; 0xFFFD where it puts none.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0xFFFD};

/// What one decoded line is: its kind, and its name, key and value where it has them.
IniLine takeLine(std::string text) {
  IniLine out;
  out.text = std::move(text);
  const std::string_view line = out.text;
  const std::string_view bare = trim(line);
  if (bare.empty()) return out;
  if (bare.starts_with(';')) {
    out.kind = IniLine::Kind::comment;
  } else if (bare.size() >= 2 && bare.front() == '[' && bare.back() == ']') {
    // Two characters are the least, so a lone "[" is no section, while "[]" opens one with an
    // empty name.
    out.kind = IniLine::Kind::section;
    out.section = std::string(trim(bare.substr(1, bare.size() - 2)));
  } else if (const size_t eq = line.find('='); eq != std::string_view::npos) {
    out.kind = IniLine::Kind::key;
    const std::string_view name = line.substr(0, eq);
    out.key = std::string(trim(name));
    // For "  a=5" the name part is "  a": the key is at column 1 + 2 = 3 and the value at 2 + 3 =
    // 5, just past the "=".
    const std::string_view indent = name.substr(0, name.find_first_not_of(kBlanks));
    out.keyColumn = 1 + static_cast<int>(utf8::count(indent));
    out.value = std::string(line.substr(eq + 1));
    out.valueColumn = 2 + static_cast<int>(utf8::count(name));
  } else {
    out.kind = IniLine::Kind::other;
  }
  return out;
}

}  // namespace

std::string decodeLine(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  while (!line.empty()) {
    size_t n = utf8::validLength(line);
    if (n > 0) {
      out.append(line.substr(0, n));
    } else {
      const auto b = static_cast<unsigned char>(line[0]);
      // ASCII is valid UTF-8, so a byte that gets here is at least 0x80 and the index cannot go
      // negative: 0x80 takes entry 0, U+20AC, while 0xE9 becomes U+00E9.
      utf8::append(out, b < 0xA0 ? kHighControls[b - 0x80] : char32_t{b});
      n = 1;
    }
    line.remove_prefix(n);
  }
  return out;
}

Status IniReader::open(const Storage& storage, const std::string& name) {
  // Emptied before the read, so that a failure leaves no keys of an earlier text.
  close();
  std::optional<std::string> text = storage.readText(name);
  if (!text) return Failure{"cannot read " + name};
  load(*text);
  return {};
}

void IniReader::load(std::string_view raw, std::vector<IniLine>* lines) {
  // The empty function, spelled out by type, selects the other overload and tells it to skip the
  // details of each line.
  if (!lines) return load(raw, std::function<void(IniLine&&)>());
  load(raw, [lines](IniLine&& line) { lines->push_back(std::move(line)); });
}

void IniReader::load(std::string_view raw, const std::function<void(IniLine&&)>& each) {
  close();
  if (raw.starts_with(kByteOrderMark)) raw.remove_prefix(kByteOrderMark.size());
  std::map<std::string, std::string>* section = nullptr;
  std::string sectionName;
  for (int number = 1; !raw.empty(); ++number) {
    const size_t end = lineEnd(raw);
    const std::string_view bytes = raw.substr(0, end);
    raw.remove_prefix(end == std::string_view::npos ? raw.size() : end);
    if (raw.starts_with("\r\n")) raw.remove_prefix(2);
    else if (!raw.empty()) raw.remove_prefix(1);

    IniLine line = takeLine(decodeLine(bytes));
    if (line.kind == IniLine::Kind::section) {
      // Map nodes do not move, so this pointer stays good while later sections are added.
      section = &sections_[line.section];
      sectionName = line.section;
    } else if (line.kind == IniLine::Kind::key) {
      line.section = sectionName;
      // try_emplace leaves an existing value alone, and its flag tells a first key from a repeat.
      line.kept = section && section->try_emplace(line.key, line.value).second;
    }
    if (!each) continue;
    line.number = number;
    line.raw = std::string(bytes);
    line.inSection = section != nullptr;
    each(std::move(line));
  }
}

void IniReader::close() { sections_.clear(); }

const std::string* IniReader::find(const std::string& section, const std::string& key,
                                   Read as) const {
  // Logged before the search, so keys that turn out to be absent are recorded too.
  if (lookups_) lookups_->push_back({section, key, as == Read::number});
  auto s = sections_.find(section);
  if (s == sections_.end()) return nullptr;
  auto k = s->second.find(key);
  return k == s->second.end() ? nullptr : &k->second;
}

std::string IniReader::text(const std::string& section, const std::string& key,
                            const std::string& fallback) const {
  const std::string* value = find(section, key, Read::text);
  return value ? *value : fallback;
}

double IniReader::number(const std::string& section, const std::string& key,
                         double fallback) const {
  const std::string* value = find(section, key, Read::number);
  if (!value) return fallback;
  std::string_view s = trim(*value);
  if (s.starts_with('+')) {  // the reader of numbers takes no "+"
    s.remove_prefix(1);
    // Without this check "+-5" would lose its plus and be read as -5.
    if (s.starts_with('-')) return fallback;
  }
  return decimal::parse(s).value_or(fallback);
}

}  // namespace tc
