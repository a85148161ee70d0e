#pragma once
#include <string>
#include <string_view>

#include "feed/content_model.h"
#include "platform/runtime.h"

namespace tc {

/// "5 de Marzo de 2026".
std::string longDate(const LocalDate& d);
/// "5/Marzo/2026".
std::string shortDate(const LocalDate& d);
/// The device's date now (read every time).
LocalDate today(App& app);

/// A one-unit line across the full width at y, lime at x 0 to green at x 480.
void separatorLine(Canvas& c, double y);
/// The content header: white font1, the model's estado centred at y 120, the title centred
/// at 150, a separator line at 190, the long date centred at 200. Leaves white and font1 in
/// force.
void drawContentHeader(App& app, const ContentModel& model, std::string_view title);
/// lines_menu: separator lines fixed on the display at view top + 91, 92, 190, 191, 766, 767.
Element makeLinesMenu();
/// lines2: separator lines fixed on the display at view top + 91, 92, 766, 767.
Element makeLines2();

/// Where a screen with a header of its own (the magazine, the UV screen) puts its pieces.
struct IntroHeader {
  double estadoY, dateY, titleY, introY, linesY;
  std::string_view title, introduction;
};
/// That header: the model's estado and the long date centred in white font1, the title centred in
/// yellow font3, the introduction wrapped at (16, introY) in white font2 (step 20, width 450), and
/// separator lines at linesY and 3 below. Leaves white and font2 in force.
void drawIntroHeader(App& app, const ContentModel& model, const IntroHeader& h);
/// The footer ornament h5, resolved by the element that draws it as it is made.
ImagePtr footerOrnament(App& app);
/// The footer ornament, frame 0, at (78, y).
void drawFooterOrnament(Canvas& c, const ImagePtr& ornament, double y);

}  // namespace tc
