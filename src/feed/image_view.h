#pragma once
#include <string>
#include <string_view>

#include "feed/app_state.h"
#include "feed/content_model.h"
#include "platform/runtime.h"

namespace tc {

/// The feed slot whose scale the view `name` uses ("s3": arraysat slot 3), or nullptr for
/// ban1, ban2 and unknown names.
const ImageSlot* viewSlot(const ContentModel& m, std::string_view name);

/// The art a view shows when the network was not available at its creation.
inline constexpr const char* kViewOwnImage = "vista";

/// Creates the image view of a bank image of `state` on the current screen at (x, y) and runs
/// its create handler at once, so its published height ("alto" + name) is in the bank when
/// this returns. Names: s1-s7, t1-t5, d1-d5, i1-i5, c1-c5, p1-p5, n1-n5, ban1, ban2.
Element& createImageView(App& app, AppState& state, const std::string& name, double x, double y);

}  // namespace tc
