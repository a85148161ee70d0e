// The desktop's font lookup, through fontconfig. The page has its own, over the font files
// it carries (platform/web/font_files.cpp).
#include <fontconfig/fontconfig.h>

#include "platform/sdl/fonts.h"

namespace tc {

std::string findFontFile(const std::string& family, const std::string& pattern) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) return "";
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return "";
  std::string file;
  FcChar8* found = nullptr;
  FcChar8* path = nullptr;
  if (FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
      family == reinterpret_cast<const char*>(found) &&
      FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
    file = reinterpret_cast<const char*>(path);
  FcPatternDestroy(match);
  return file;
}

}  // namespace tc
