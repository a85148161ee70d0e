#include "screens/publications/help.h"

#include <array>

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

void drawHelp(App& app) {
  Canvas& c = app.canvas();
  const Art& art = *app.services().art;
  c.setFont(FontId::font1);
  c.setColor(kWhite);
  c.textCentred(100, "Ayuda");
  for (const HelpStep& s : kHelpSteps) {
    if (s.image)
      c.image(art.image(s.image), 0, s.x, s.y);
    else
      c.text(s.x, s.y, s.text);
  }
}

}  // namespace

Element makeTxtayuda() {
  Element e;
  e.name = "txtayuda";
  e.onDraw = [](Element&, App& app) { drawHelp(app); };
  return e;
}

}  // namespace tc
