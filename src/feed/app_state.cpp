/*
 * Makes kept texts and layouts again only when the model's revision number changes; the kept
 * numbers start at 0 and revisions at 1, so the first use fills them.
 */
#include "feed/app_state.h"

namespace tc {

const std::string& AppState::townTitle(int k) {
  Title& title = titles_[k];
  if (title.model != model.revision.number()) {
    title.text = model.townName(k) + " " + model.nick;
    title.model = model.revision.number();
  }
  return title.text;
}

KeptLayout& ModelLayouts::of(const ContentModel& model, size_t slot) {
  if (model_ != model.revision.number()) {
    for (KeptLayout& kept : kept_) kept.forget();
    model_ = model.revision.number();
  }
  return kept_.at(slot);
}

}  // namespace tc
