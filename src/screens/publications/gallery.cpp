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
double publishedHeight(App& app, const Gallery& g, int k) {
  return app.state().bank.height("alto" + slotName(g.section, k));
}

void createViews(App& app, const Gallery& g) {
  double y = kFirstTop;
  for (int k = 1; k <= g.section.slots; ++k) {
    createImageView(app, slotName(g.section, k), kViewX, y);
    y += publishedHeight(app, g, k) + kGap;
  }
}

/// The header, the captions 30 above each image's top and the ornament below the last gap.
/// The tops follow from the heights that placed the views, which stay put while shown.
void drawGallery(App& app, const Gallery& g) {
  drawContentHeader(app, g.section.title);
  Canvas& c = app.canvas();
  c.setFont(FontId::font2);
  c.setColor(kLime);
  std::span<const ImageSlot> slots = sectionSlots(app.state().model, g.section);
  double top = kFirstTop;
  for (int k = 1; k <= g.section.slots; ++k) {
    const std::string& caption = slots[static_cast<size_t>(k - 1)].cabecera;
    if (!caption.empty()) c.textCentred(top - kCaptionAbove, caption);
    top += publishedHeight(app, g, k) + kGap;
  }
  drawFooterOrnament(app, top + kOrnamentBelowGap);
}

Element makeGallery(const Gallery& g) {
  Element e;
  e.name = g.element;
  e.onCreate = [&g](Element&, App& app) { createViews(app, g); };
  e.onDraw = [&g](Element&, App& app) { drawGallery(app, g); };
  return e;
}

}  // namespace

Element makeTxImagensatelite() { return makeGallery(kSatelite); }
Element makeTxtimagentormenta() { return makeGallery(kTormenta); }
Element makeTxtdatos() { return makeGallery(kDatos); }
Element makeTxtinfo() { return makeGallery(kInfo); }

}  // namespace tc
