/*
 * Compares the cached title piece by piece with the town's current name and nick, and builds a new
 * string only on a difference.
 */
#include "feed/app_state.h"

namespace tc {

const std::string& AppState::townTitle(int k) {
  const std::string& name = model.townName(k);
  std::string& title = titles_[k];
  const bool same = title.size() == name.size() + 1 + model.nick.size() &&
                    title.starts_with(name) && title[name.size()] == ' ' &&
                    title.ends_with(model.nick);
  if (!same) title = name + " " + model.nick;
  return title;
}

}  // namespace tc
