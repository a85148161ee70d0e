#include "platform/ini.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/storage.h"

namespace tc {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

/// Length of the UTF-8 sequence that starts `s`, or 0 when it is not a valid one (overlong
/// forms, surrogates and code points above U+10FFFF are not).
size_t utf8SequenceLength(std::string_view s) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t n;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < n || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < n; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  return n;
}

/// The characters that Windows puts at 0x80 to 0x9F; 0xFFFD where it puts none.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0xFFFD};

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

/// Characters (UTF-8 code points) in `s`.
int charCount(std::string_view s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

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
    out.kind = IniLine::Kind::section;
    out.section = std::string(trim(bare.substr(1, bare.size() - 2)));
  } else if (const size_t eq = line.find('='); eq != std::string_view::npos) {
    out.kind = IniLine::Kind::key;
    const std::string_view name = line.substr(0, eq);
    out.key = std::string(trim(name));
    out.keyColumn = 1 + charCount(name.substr(0, name.find_first_not_of(kBlanks)));
    out.value = std::string(line.substr(eq + 1));
    out.valueColumn = 2 + charCount(name);
  } else {
    out.kind = IniLine::Kind::other;
  }
  return out;
}

}  // namespace

size_t validUtf8Prefix(std::string_view text) {
  size_t valid = 0;
  while (valid < text.size()) {
    const size_t n = utf8SequenceLength(text.substr(valid));
    if (n == 0) break;
    valid += n;
  }
  return valid;
}

std::string decodeLine(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  while (!line.empty()) {
    size_t n = utf8SequenceLength(line);
    if (n > 0) {
      out.append(line.substr(0, n));
    } else {
      const auto b = static_cast<unsigned char>(line[0]);
      appendUtf8(out, b < 0xA0 ? kHighControls[b - 0x80] : char32_t{b});
      n = 1;
    }
    line.remove_prefix(n);
  }
  return out;
}

bool IniReader::open(const Storage& storage, const std::string& name) {
  close();
  std::optional<std::string> text = storage.readText(name);
  if (!text) return false;
  load(*text);
  return true;
}

void IniReader::load(std::string_view raw, std::vector<IniLine>* lines) {
  close();
  if (raw.starts_with(kByteOrderMark)) raw.remove_prefix(kByteOrderMark.size());
  std::map<std::string, std::string>* section = nullptr;
  std::string sectionName;
  for (int number = 1; !raw.empty(); ++number) {
    const size_t end = raw.find_first_of("\r\n");
    const std::string_view bytes = raw.substr(0, end);
    raw.remove_prefix(end == std::string_view::npos ? raw.size() : end);
    if (raw.starts_with("\r\n")) raw.remove_prefix(2);
    else if (!raw.empty()) raw.remove_prefix(1);

    IniLine line = takeLine(decodeLine(bytes));
    if (line.kind == IniLine::Kind::section) {
      section = &sections_[line.section];
      sectionName = line.section;
    } else if (line.kind == IniLine::Kind::key) {
      line.section = sectionName;
      line.kept = section && section->try_emplace(line.key, line.value).second;
    }
    if (!lines) continue;
    line.number = number;
    line.raw = std::string(bytes);
    line.inSection = section != nullptr;
    lines->push_back(std::move(line));
  }
}

void IniReader::close() { sections_.clear(); }

const std::string* IniReader::find(const std::string& section, const std::string& key,
                                   bool number) const {
  if (lookups_) lookups_->push_back({section, key, number});
  auto s = sections_.find(section);
  if (s == sections_.end()) return nullptr;
  auto k = s->second.find(key);
  return k == s->second.end() ? nullptr : &k->second;
}

std::string IniReader::text(const std::string& section, const std::string& key,
                            const std::string& fallback) const {
  const std::string* value = find(section, key, false);
  return value ? *value : fallback;
}

double IniReader::number(const std::string& section, const std::string& key,
                         double fallback) const {
  const std::string* value = find(section, key, true);
  if (!value) return fallback;
  std::string_view s = trim(*value);
  if (s.starts_with('+')) {  // from_chars takes no "+"
    s.remove_prefix(1);
    if (s.starts_with('-')) return fallback;
  }
  double result = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), result,
                                            std::chars_format::general);
  if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(result))
    return fallback;
  return result;
}

}  // namespace tc
