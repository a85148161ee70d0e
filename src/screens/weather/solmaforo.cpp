// Placeholder until the element is built: it draws nothing.
#include "screens/weather/solmaforo.h"

namespace tc {

Element makeCreasolmaforo() {
  Element e;
  e.name = "creasolmaforo";
  return e;
}

void scriptSolmaforo(App&) {}

}  // namespace tc
