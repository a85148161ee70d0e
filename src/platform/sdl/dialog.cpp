#include "platform/sdl/dialog.h"

#include <algorithm>

#include "platform/diagnostics.h"
#include "platform/safe_text.h"

namespace tc {

std::string dialogText(const std::string& text) {
  std::string out;
  for (size_t from = 0;;) {
    const size_t hash = std::min(text.find('#', from), text.size());
    out += terminalSafe(std::string_view(text).substr(from, hash - from));
    if (hash == text.size()) return out;
    out += '\n';
    from = hash + 1;
  }
}

bool SdlDialog::opened(const std::string& text) {
  // An empty notice says nothing: no bare prefix line on standard error.
  if (!window_ && !text.empty() && (!fonts_ || fonts_->ready())) reportProblem(dialogText(text));
  return window_;
}

}  // namespace tc
