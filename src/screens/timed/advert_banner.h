#pragma once
#include "platform/runtime.h"

namespace tc {

/// the advert banner baner_publicidad.
Element makeBanerPublicidad();

}  // namespace tc
