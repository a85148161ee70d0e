/*
 * Draws screen headers and separator lines and formats the dates shown in them. The two header
 * functions draw at content positions, so they scroll with the page, while the line elements add
 * the view top and stay put on the display. Both headers ask today() for the date on each draw, so
 * a change of day shows without rebuilding the screen.
 */
#include "ui/header.h"

#include <vector>

#include "ui/art_element.h"

namespace tc {

namespace {

const char* monthName(int month) {
  static const char* const names[12] = {"Enero",   "Febrero",   "Marzo",      "Abril",
                                        "Mayo",    "Junio",     "Julio",      "Agosto",
                                        "Septiembre", "Octubre", "Noviembre", "Diciembre"};
  // Months count from 1, so 3 picks names[2], "Marzo"; a month outside 1 to 12 gives a blank
  // instead of reading past the table.
  return month >= 1 && month <= 12 ? names[month - 1] : " ";
}

/// An element that draws separator lines at the view top plus each of `offsets`.
Element linesElement(const char* name, std::vector<double> offsets) {
  Element e;
  e.name = name;
  // The handler owns the offsets, since it runs long after this function has returned.
  e.onDraw = [offsets = std::move(offsets)](Element&, App& app) {
    // Read on each draw: with the view top at 300, offset 91 lands at content y 391.
    for (double dy : offsets) separatorLine(app.canvas(), app.viewTop() + dy);
  };
  return e;
}

}  // namespace

Element makeLinesMenu() { return linesElement("lines_menu", {91, 92, 190, 191, 766, 767}); }
Element makeLines2() { return linesElement("lines2", {91, 92, 766, 767}); }

std::string longDate(const LocalDate& d) {
  return std::to_string(d.day) + " de " + monthName(d.month) + " de " + std::to_string(d.year);
}

std::string shortDate(const LocalDate& d) {
  return std::to_string(d.day) + "/" + monthName(d.month) + "/" + std::to_string(d.year);
}

LocalDate today(App& app) {
  return app.services().clock->today();
}

void separatorLine(Canvas& c, double y) { c.line(0, kContentWidth, y, kLime, kGreen); }

void drawContentHeader(App& app, const ContentModel& model, std::string_view title) {
  Canvas& c = app.canvas();
  c.setColor(kWhite);
  c.setFont(FontId::font1);
  c.textCentred(120, model.estado);
  c.textCentred(150, title);
  separatorLine(c, 190);
  c.textCentred(200, longDate(today(app)));
}

void drawIntroHeader(App& app, const ContentModel& model, const IntroHeader& h) {
  Canvas& c = app.canvas();
  c.setFont(FontId::font1);
  c.setColor(kWhite);
  c.textCentred(h.estadoY, model.estado);
  c.textCentred(h.dateY, longDate(today(app)));
  c.setFont(FontId::font3);
  c.setColor(kYellow);
  c.textCentred(h.titleY, h.title);
  c.setFont(FontId::font2);
  // Colour stays in force on the canvas, so without this the introduction would come out in the
  // title's yellow.
  c.setColor(kWhite);
  c.textWrapped(16, h.introY, h.introduction, {450, 20});
  separatorLine(c, h.linesY);
  separatorLine(c, h.linesY + 3);
}

ImagePtr footerOrnament(App& app) { return artImage(app, "h5"); }

void drawFooterOrnament(Canvas& c, const ImagePtr& ornament, double y) {
  c.image(ornament, 0, 78, y);
}

}  // namespace tc
