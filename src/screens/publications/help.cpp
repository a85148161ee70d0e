#include "screens/publications/help.h"

#include <array>
#include <vector>

#include "ui/art_element.h"

namespace tc {

namespace {

/// One step of the help page: an image, or a white font1 text at its top-left corner.
struct HelpStep {
  const char* image;  ///< art name, or nullptr for a text
  const char* text;
  double x, y;
};

/// Steps 2 to 13, in drawing order; later ones draw over earlier ones.
constexpr std::array<HelpStep, 12> kHelpSteps{{
    {"ayuda1", nullptr, 20, 150},
    {"ayuda2", nullptr, 270, 400},
    {"h7", nullptr, 220, 145},
    {nullptr, "Regresar", 270, 145},
    {"h7", nullptr, 220, 190},
    {nullptr, "Ayuda", 270, 190},
    {"h7", nullptr, 220, 300},
    {nullptr, "Opciones", 270, 300},
    {"h8", nullptr, 100, 480},
    {nullptr, "Internet", 60, 520},
    {"h6", nullptr, 220, 580},
    {nullptr, "Datos", 130, 580},
}};

/// The images of the steps, resolved as the page's element is made: step i's at i, none for
/// a text.
using HelpImages = std::vector<ImagePtr>;

HelpImages helpImages(App& app) {
  HelpImages images;
  for (const HelpStep& s : kHelpSteps) images.push_back(s.image ? artImage(app, s.image) : nullptr);
  return images;
}

void drawHelp(App& app, const HelpImages& images) {
  Canvas& c = app.canvas();
  c.setFont(FontId::font1);
  c.setColor(kWhite);
  c.textCentred(100, "Ayuda");
  for (size_t i = 0; i < kHelpSteps.size(); ++i) {
    const HelpStep& s = kHelpSteps[i];
    if (s.image)
      c.image(images[i], 0, s.x, s.y);
    else
      c.text(s.x, s.y, s.text);
  }
}

}  // namespace

Element makeTxtayuda() {
  Element e;
  e.name = "txtayuda";
  e.onCreate = [](Element& self, App& app) { self.hold(helpImages(app)); };
  e.onDraw = [](Element& self, App& app) { drawHelp(app, self.held<HelpImages>()); };
  return e;
}

}  // namespace tc
