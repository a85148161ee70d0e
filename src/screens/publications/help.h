#pragma once
#include "platform/runtime.h"

namespace tc {

/// txtayuda, the drawing element of the help screen.
Element makeTxtayuda();

}  // namespace tc
