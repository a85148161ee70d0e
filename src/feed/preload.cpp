/*
 * Starts a load for each bank picture from the links the model holds at that moment, then moves to
 * the next screen.
 */
#include "feed/preload.h"

#include "feed/app_state.h"
#include "feed/image_sections.h"

namespace tc {

void scripImagenIni(App& app, AppState& state) {
  if (!app.networkAvailable()) return;
  ImageLoader& images = *app.services().images;
  const ContentModel& m = state.model;
  ImageBank& bank = state.bank;
  const ImageLoadSettings settings;  // one frame, no background removal, no smoothing
  auto load = [&](const std::string& name, const std::string& link) {
    // The bank name is the key, not the link, so another run replaces the handles.
    bank.handles[name] = images.load(link, name, settings);
  };
  load("ban1", m.baner1);
  load("ban2", m.baner2);
  for (const ImageSection& section : kImageSections) {
    std::span<const ImageSlot> slots = sectionSlots(m, section);
    for (int k = 1; k <= section.slots; ++k)
      load(slotName(section, k), slots[static_cast<size_t>(k - 1)].link);
  }
}

std::vector<Element> precargaElements(AppState& state, ScreenId next) {
  Element e;
  e.name = "preload_imagenes";
  e.onCreate = [&state, next](Element&, App& app) {
    // Handles must be in the bank before the next screen creates views that read them.
    scripImagenIni(app, state);
    app.goTo(next);
  };
  return {e};
}

}  // namespace tc
