#pragma once
#include <map>
#include <string>

#include "platform/image.h"

namespace tc {

/// The remote pictures of the run (ban1, ban2 and one for each slot of the image sections)
/// and the heights that image views publish.
/// A handle that was never loaded (offline at start) is absent: get() gives nullptr and
/// whatever reads it draws nothing.
struct ImageBank {
  std::map<std::string, ImagePtr> handles;  ///< "ban1", "s3", "p5", ...
  std::map<std::string, double> heights;    ///< "altos3", "altoc1", ...

  ImagePtr get(const std::string& name) const {
    auto it = handles.find(name);
    return it == handles.end() ? nullptr : it->second;
  }
  double height(const std::string& name) const {
    auto it = heights.find(name);
    return it == heights.end() ? 0 : it->second;
  }
};

}  // namespace tc
