#pragma once
#include <map>
#include <string>
#include <string_view>

namespace tc {

class Storage;

/// Reads an INI text: "[NAME]" opens a section, "key=value" lines follow; a value is all
/// after the first "=" up to the line's end, handed back unchanged. Text that is not valid
/// UTF-8 is taken as Latin-1 and turned into UTF-8, so that feed texts and the app's own
/// texts share one encoding.
class IniReader {
 public:
  /// Loads a file of the app's storage; false (and an empty reader) when it cannot be read.
  bool open(const Storage& storage, const std::string& name);
  void load(std::string_view text);
  void close();

  std::string text(const std::string& section, const std::string& key,
                   const std::string& fallback) const;
  /// The value as a real number; `fallback` when absent or not a number.
  double number(const std::string& section, const std::string& key, double fallback) const;

 private:
  const std::string* find(const std::string& section, const std::string& key) const;
  std::map<std::string, std::map<std::string, std::string>> sections_;
};

}  // namespace tc
