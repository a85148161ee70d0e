// Placeholder until the element is built: it draws nothing.
#include "screens/timed/advert_banner.h"

namespace tc {

Element makeBanerPublicidad() {
  Element e;
  e.name = "the";
  return e;
}

}  // namespace tc
