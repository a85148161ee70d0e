#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/art_entry.h"

namespace tc {

/// Parses one manifest. Lines: `name file.svg width height frames [font #RRGGBB x y text...]`
/// where width is that of one frame; blank lines and lines starting with "#" are skipped.
/// Malformed lines are reported in `errors` and left out.
std::vector<ArtEntry> parseManifest(std::string_view text, const std::string& folder,
                                    std::vector<std::string>* errors = nullptr);

/// Reads every art/*/manifest.txt below `artRoot`.
std::vector<ArtEntry> loadManifests(const std::string& artRoot,
                                    std::vector<std::string>* errors = nullptr);

}  // namespace tc
