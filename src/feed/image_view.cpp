/*
 * Builds an element with its own art, whose create handler finds the feed slot by name, swaps in
 * the bank picture when online and publishes the scaled height for that slot.
 */
#include "feed/image_view.h"

#include "feed/app_state.h"
#include "feed/image_sections.h"

namespace tc {

const ImageSlot* viewSlot(const ContentModel& m, std::string_view name) {
  // Slots have one digit, so "s3" gives index 2 and "ban1" fails on its length.
  if (name.size() != 2 || name[1] < '1' || name[1] > '9') return nullptr;
  const ImageSection* section = findImageSection(name[0]);
  if (!section) return nullptr;
  std::span<const ImageSlot> slots = sectionSlots(m, *section);
  const size_t index = static_cast<size_t>(name[1] - '1');
  return index < slots.size() ? &slots[index] : nullptr;
}

namespace {

/// Takes the bank image if online, scales by the slot's strech and publishes the drawn height.
void createSlotView(Element& self, App& app, ImageBank& bank, const ImageSlot& slot) {
  // Online, a name without a handle clears the image and the height published is 0; offline, the
  // element's own art stays and is scaled.
  if (app.networkAvailable()) self.image = bank.get(self.name);
  self.xscale = self.yscale = 0.01 * slot.strech;
  const double h = self.image ? self.image->frameHeight() * self.yscale : 0;
  bank.heights["alto" + self.name] = h;
}

}  // namespace

Element& createImageView(App& app, AppState& state, const std::string& name, double x, double y) {
  Element e;
  e.name = name;
  e.x = x;
  e.y = y;
  e.image = app.services().art->image(kViewOwnImage);
  e.onCreate = [&state](Element& self, App& a) {
    if (const ImageSlot* slot = viewSlot(state.model, self.name))
      return createSlotView(self, a, state.bank, *slot);
    if (a.networkAvailable()) self.image = state.bank.get(self.name);  // ban1, ban2: no scale
  };
  return app.add(std::move(e));
}

}  // namespace tc
