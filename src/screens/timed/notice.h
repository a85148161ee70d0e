#pragma once
#include "platform/runtime.h"

namespace tc {

/// the notice element aviso.
Element makeAviso();

}  // namespace tc
