#pragma once
#include <vector>

#include "platform/runtime.h"

namespace tc {

/// Upper limits of the drag bars: barra_up2 on the galleries and the news, barra_up2_clima on
/// clima_hoy, whose list runs longer.
inline constexpr double kDragLimit = 3000;
inline constexpr double kDragLimitClima = 3800;

/// The down arrow steps the view by kArrowStep while the view top is below kDownArrowLimit;
/// the drag bar stops earlier. So no view top of a long screen reaches furthestViewTop().
inline constexpr double kArrowStep = 20;
inline constexpr double kDownArrowLimit = 3100;
constexpr double furthestViewTop() { return kDownArrowLimit + kArrowStep; }

/// The wheel moves the view by kNotch a notch, the Up and Down keys by a notch, PageUp,
/// PageDown and Space by kPage; none of them, nor a drag of the content or its fling, takes
/// the view top past 0 or kDownArrowLimit, the ends of the arrows.
inline constexpr double kNotch = 75;
inline constexpr double kPage = kDisplayHeight - 100;

/// The scroll controls of a long screen, all pinned on the left edge: the arrows barra_up_no
/// (view top + 160) and barra_down_no (view top + 479), the drag bar `dragBar` (view top + 92)
/// with upper limit `limit`, and the pointer tracker point, starting at the middle of the bar.
/// Each control tests its own limit before each step.
std::vector<Element> scrollControls(App& app, const char* dragBar, double limit);

/// One drag step on a hold: the tracker takes the pointer's content y and the view moves 15
/// toward the top if that lies above the tracker's previous y (while view top + 160 > 100),
/// or toward the end if below (while view top + 160 < limit).
void dragStep(App& app, Element& tracker, double limit);

/// Moves the view top by `by` (positive: towards the end), stopping at 0 and at
/// kDownArrowLimit; a view top already past an end is not moved further past it.
void scrollViewBy(App& app, double by);

/// The element that scrolls a long screen by the wheel, the keys and a drag of the content
/// that does not start on a control, carried on by a fling when released while moving. It
/// goes first on the screen, so that the pinned elements follow its step in the same frame.
Element makeScroller();

}  // namespace tc
