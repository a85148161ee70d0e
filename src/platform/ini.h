#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace tc {

class Storage;

/// Reads an INI text such as the feed. The dialect:
/// - A line whose trimmed text starts with "[" and ends with "]" opens the section named by
///   what stands between them, blanks around the name trimmed. A section that comes again
///   continues where it left off.
/// - Any other line with a "=" is a key line: the key is what stands before the first "=",
///   blanks trimmed; the value is everything after it up to the line's end, unchanged: no
///   unquoting, no escapes, no inline comments, blanks kept ("#", ";", "=", "%" come back as
///   written). Lines without "=" are ignored, and so are key lines before the first section.
/// - Lines starting with ";" are comments; a ";" anywhere else belongs to the line.
/// - Lines end at LF, CRLF or a lone CR. A UTF-8 byte-order mark at the start is skipped.
/// - Names are compared exactly, letter case included: the feed writes section names in
///   capitals and key names in lower case.
/// - The first of repeated keys in a section wins; later ones are ignored.
/// - Each line is decoded on its own by decodeLine: its valid UTF-8 stays as it is, and only
///   the bytes that are not valid UTF-8 are read as Windows-1252, so that one stray byte does
///   not garble the rest of the feed, and a feed saved by an older editor in Latin-1 still
///   shows its accents. NUL bytes and other control characters are kept as bytes.
/// One line of an INI text as the reader took it, kept for tools that report on a feed.
/// Columns are 1-based and count characters of `text`.
struct IniLine {
  enum class Kind { blank, comment, section, key, other };
  Kind kind = Kind::blank;
  int number = 0;          ///< 1-based
  std::string raw;         ///< the line's bytes as they stand in the file
  std::string text;        ///< the line as the reader decoded it
  std::string section;     ///< section lines: the name; key lines: the section in force
  bool inSection = false;  ///< whether a section line came before (or is) this line
  std::string key, value;  ///< key lines only
  int keyColumn = 0, valueColumn = 0;
  bool kept = false;  ///< key lines: the reader keeps this value (no repeat, in a section)
};

/// A key that a reader was asked for, and whether as a number.
struct IniLookup {
  std::string section, key;
  bool number = false;
};

class IniReader {
 public:
  /// Loads a file of the app's storage; the failure (and an empty reader) when it cannot be
  /// read.
  Status open(const Storage& storage, const std::string& name);
  /// Loads `text`; with `lines`, also lists every line as it was taken.
  void load(std::string_view text, std::vector<IniLine>* lines = nullptr);
  /// Loads `text`, handing every line as it was taken to `each` in file order, so that a tool
  /// can look at a long feed a line at a time without keeping its lines.
  void load(std::string_view text, const std::function<void(IniLine&&)>& each);
  /// From now on, appends every key asked for to `log` (nullptr: stop).
  void recordLookups(std::vector<IniLookup>* log) { lookups_ = log; }
  /// Releases the loaded text; every key then reads as absent.
  void close();

  /// The key's value, or `fallback` when the key or its section is absent.
  std::string text(const std::string& section, const std::string& key,
                   const std::string& fallback) const;
  /// The value as a real number: the whole value, blanks around it trimmed, must be a finite
  /// decimal number ("3", "3.0", "-1", "+2", "11.5", "1e300"). Anything else (empty, "12 km",
  /// hex, "nan", "inf", a value too large for a double) gives `fallback`, as if absent, since
  /// such a number would poison the layouts that use it.
  double number(const std::string& section, const std::string& key, double fallback) const;

 private:
  /// What a key is asked for as, which the lookup log records.
  enum class Read { text, number };
  const std::string* find(const std::string& section, const std::string& key, Read as) const;
  std::vector<IniLookup>* lookups_ = nullptr;
  std::map<std::string, std::map<std::string, std::string>> sections_;
};

/// One line of a feed as the app reads it, in UTF-8: every valid UTF-8 sequence as it is, and
/// every byte that starts none read as Windows-1252 (Latin-1 with the printable characters
/// that Windows puts in 0x80 to 0x9F; U+FFFD for the five bytes it leaves unassigned). The
/// line is decoded as it stands, without its line end and without the byte-order mark.
std::string decodeLine(std::string_view line);

}  // namespace tc
