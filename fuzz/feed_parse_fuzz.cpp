// Fuzzes the feed as it comes from the network: the INI reader over the raw body, then the
// parse into the content model with its composed town texts. Besides the sanitizers' checks,
// every town's temperature and UV texts must carry the suffixes that the parse composes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "feed/feed_parse.h"
#include "platform/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tc::IniReader ini;
  ini.load(std::string_view(reinterpret_cast<const char*>(data), size));
  const tc::ContentModel model = tc::parseFeed(ini);
  for (int k = 1; k <= tc::ContentModel::kTowns; ++k) {
    if (!model.townTemperature(k).ends_with(" \u00B0C")) std::abort();
    if (model.townUv(k).find(" FPS: ") == std::string::npos) std::abort();
  }
  ini.close();
  return 0;
}
