// Placeholder until the element is built: it draws nothing.
#include "screens/timed/ticker.h"

namespace tc {

Element makeLetreroClimaTexto() {
  Element e;
  e.name = "the";
  return e;
}

}  // namespace tc
