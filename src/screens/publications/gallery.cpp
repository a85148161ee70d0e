#include "screens/publications/gallery.h"

#include <span>
#include <string>

#include "feed/app_state.h"
#include "feed/image_sections.h"
#include "feed/image_view.h"
#include "ui/header.h"

namespace tc {

namespace {

/// One gallery: its element and its image section, which gives the slots, the views' names
/// and the title of the header.
struct Gallery {
  const char* element;
  const ImageSection& section;
};

constexpr Gallery kSatelite{"txImagensatelite", *findImageSection('s')};
constexpr Gallery kTormenta{"txtimagentormenta", *findImageSection('t')};
constexpr Gallery kDatos{"txtdatos", *findImageSection('d')};
constexpr Gallery kInfo{"txtinfo", *findImageSection('i')};

constexpr double kViewX = 6;
constexpr double kFirstTop = 272;
constexpr double kGap = 50;
constexpr double kCaptionAbove = 30;
constexpr double kOrnamentBelowGap = 20;

/// The height that view k published when it was created.
double publishedHeight(const AppState& state, const Gallery& g, int k) {
  return state.bank.height("alto" + slotName(g.section, k));
}

void createViews(App& app, AppState& state, const Gallery& g) {
  double y = kFirstTop;
  for (int k = 1; k <= g.section.slots; ++k) {
    createImageView(app, state, slotName(g.section, k), kViewX, y);
    y += publishedHeight(state, g, k) + kGap;
  }
}

/// The header, the captions 30 above each image's top and the ornament below the last gap.
/// The tops follow from the heights that placed the views, which stay put while shown.
void drawGallery(App& app, const AppState& state, const Gallery& g, const ImagePtr& ornament) {
  drawContentHeader(app, state.model, g.section.title);
  Canvas& c = app.canvas();
  c.setFont(FontId::font2);
  c.setColor(kLime);
  std::span<const ImageSlot> slots = sectionSlots(state.model, g.section);
  double top = kFirstTop;
  for (int k = 1; k <= g.section.slots; ++k) {
    const std::string& caption = slots[static_cast<size_t>(k - 1)].cabecera;
    if (!caption.empty()) c.textCentred(top - kCaptionAbove, caption);
    top += publishedHeight(state, g, k) + kGap;
  }
  drawFooterOrnament(c, ornament, top + kOrnamentBelowGap);
}

Element makeGallery(AppState& state, const Gallery& g) {
  Element e;
  e.name = g.element;
  e.onCreate = [&state, &g](Element& self, App& app) {
    self.hold(footerOrnament(app));
    createViews(app, state, g);
  };
  e.onDraw = [&state, &g](Element& self, App& app) {
    drawGallery(app, state, g, self.held<ImagePtr>());
  };
  return e;
}

}  // namespace

Element makeTxImagensatelite(AppState& state) { return makeGallery(state, kSatelite); }
Element makeTxtimagentormenta(AppState& state) { return makeGallery(state, kTormenta); }
Element makeTxtdatos(AppState& state) { return makeGallery(state, kDatos); }
Element makeTxtinfo(AppState& state) { return makeGallery(state, kInfo); }

}  // namespace tc
