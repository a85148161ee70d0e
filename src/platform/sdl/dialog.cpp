#include "platform/sdl/dialog.h"

#include <algorithm>

#include "platform/diagnostics.h"

namespace tc {

std::string dialogText(const std::string& text) {
  std::string out = text;
  std::replace(out.begin(), out.end(), '#', '\n');
  return out;
}

bool SdlDialog::opened(const std::string& text) {
  if (!window_) reportProblem(dialogText(text));
  return window_;
}

}  // namespace tc
