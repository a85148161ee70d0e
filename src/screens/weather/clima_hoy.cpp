// Placeholder until the element is built: it draws nothing.
#include "screens/weather/clima_hoy.h"

namespace tc {

Element makeTxclimaCostructor() {
  Element e;
  e.name = "txclima_costructor";
  return e;
}

}  // namespace tc
