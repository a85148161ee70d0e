// Placeholder until the element is built: it draws nothing.
#include "screens/publications/news.h"

namespace tc {

Element makeTxLenguajeArray() {
  Element e;
  e.name = "tx_lenguaje_array";
  return e;
}

}  // namespace tc
