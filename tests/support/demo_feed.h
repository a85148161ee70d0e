#pragma once
// The bundled demo publisher's feed, parsed as the app parses it.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "feed/feed_parse.h"
#include "platform/ini.h"

namespace tc::test {

inline ContentModel demoFeedModel() {
  std::ifstream in(std::filesystem::path(TC_SOURCE_DIR) / "demo/tarvikclima/tarvikclimaapp3.ini",
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  IniReader ini;
  ini.load(text.str());
  return parseFeed(ini);
}

}  // namespace tc::test
