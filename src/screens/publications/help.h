#pragma once
#include "platform/runtime.h"

namespace tc {

/// txtayuda, the drawing element of the help screen: a fixed annotated page that uses
/// nothing from the feed.
Element makeTxtayuda();

}  // namespace tc
