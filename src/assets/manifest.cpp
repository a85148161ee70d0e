/*
 * Turns the manifest.txt files of the art folders into one list of art entries. loadManifests
 * finds and orders the files, parseManifest splits each into lines, and parseLine accepts or
 * rejects a line as a whole. A rejected line costs only its own entry: the rest of the manifest is
 * still read.
 */
#include "assets/manifest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tc {

namespace {

std::optional<FontId> fontByName(const std::string& s) {
  for (int i = 0; i < kFontCount; ++i)
    if (s == fontName(static_cast<FontId>(i))) return static_cast<FontId>(i);
  return std::nullopt;
}

// Shifts in four bits per digit, then cuts the sum into bytes: "#1A2B3C" gives 0x1A2B3C, so red
// 0x1A, green 0x2B (the cast drops the higher bits) and blue 0x3C.
std::optional<Color> colorByHex(const std::string& s) {
  if (s.size() != 7 || s[0] != '#') return std::nullopt;
  unsigned v = 0;
  for (size_t i = 1; i < 7; ++i) {
    const char c = s[i];
    v <<= 4;
    if (c >= '0' && c <= '9') v |= c - '0';
    else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
    else return std::nullopt;
  }
  return Color{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
               static_cast<std::uint8_t>(v)};
}

std::optional<ArtEntry> parseLine(const std::string& line, const std::string& folder) {
  std::istringstream in(line);
  ArtEntry e;
  e.folder = folder;
  if (!(in >> e.name >> e.file >> e.frameWidth >> e.frameHeight >> e.frames)) return {};
  if (e.frameWidth <= 0 || e.frameHeight <= 0 || e.frames <= 0) return {};
  std::string font, color;
  // The label is optional, but once a font word is there, a bad font, colour or position rejects
  // the whole line, not just the label.
  if (in >> font) {
    ArtLabel l;
    auto f = fontByName(font);
    auto c = in >> color ? colorByHex(color) : std::nullopt;
    if (!f || !c || !(in >> l.x >> l.y)) return {};
    l.font = *f;
    l.color = *c;
    // The text is the rest of the line, inner spaces included; the read is not tested, so a label
    // without text is accepted.
    std::getline(in >> std::ws, l.text);
    e.label = l;
  }
  return e;
}

}  // namespace

std::vector<ArtEntry> parseManifest(std::string_view text, const std::string& folder,
                                    std::vector<std::string>* errors) {
  std::vector<ArtEntry> out;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blank and comment lines are skipped, so that the number in an error matches
    // the file.
    ++number;
    // getline leaves the carriage return of a CRLF ending, which would otherwise end up in the
    // label text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos || line[line.find_first_not_of(" \t")] == '#')
      continue;
    if (auto e = parseLine(line, folder))
      out.push_back(std::move(*e));
    else if (errors)
      errors->push_back(folder + "/manifest.txt:" + std::to_string(number) + ": bad line");
  }
  return out;
}

std::vector<ArtEntry> loadManifests(const std::string& artRoot,
                                    std::vector<std::string>* errors) {
  namespace fs = std::filesystem;
  std::vector<fs::path> manifests;
  std::error_code ec;
  // With `ec`, an `artRoot` that cannot be opened gives an empty list instead of an exception.
  for (const auto& dir : fs::directory_iterator(artRoot, ec))
    if (dir.is_directory() && fs::exists(dir.path() / "manifest.txt"))
      manifests.push_back(dir.path() / "manifest.txt");
  // Directory iteration has no fixed order; sorting keeps the order of entries the same from run
  // to run.
  std::sort(manifests.begin(), manifests.end());
  std::vector<ArtEntry> out;
  for (const fs::path& m : manifests) {
    std::ifstream f(m, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    auto part = parseManifest(ss.str(), m.parent_path().string(), errors);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

}  // namespace tc
