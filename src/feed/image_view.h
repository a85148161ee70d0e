#pragma once
#include <string>

#include "platform/runtime.h"

namespace tc {

/// Creates the image view of a bank image on the current screen at (x, y) and runs its
/// create handler at once, so its published height ("alto" + name) is in the bank when this
/// returns. Names: s1-s7, t1-t5, d1-d5, i1-i5, c1-c5, p1-p5, n1-n5, ban1, ban2.
Element& createImageView(App& app, const std::string& name, double x, double y);

}  // namespace tc
