// The page's font lookup: the desktop's faces travel in the page's data, cut to the
// characters a Spanish feed can hold, under /fonts (scripts/web cuts them).
#include <sys/stat.h>

#include <string>

#include "platform/sdl/fonts.h"

namespace tc {

namespace {

struct FontFile {
  const char* pattern;
  const char* file;
};

constexpr FontFile kFontFiles[] = {
    {"DejaVu Sans:style=Book", "/fonts/DejaVuSans.ttf"},
    {"DejaVu Sans:style=Bold", "/fonts/DejaVuSans-Bold.ttf"},
    {"DejaVu Serif:style=Book", "/fonts/DejaVuSerif.ttf"},
};

}  // namespace

std::string findFontFile(const std::string& family, const std::string& pattern) {
  struct stat st {};
  for (const FontFile& f : kFontFiles)
    if (pattern == f.pattern && stat(f.file, &st) == 0) return f.file;
  return "";
}

}  // namespace tc
