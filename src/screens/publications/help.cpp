// Placeholder until the element is built: it draws nothing.
#include "screens/publications/help.h"

namespace tc {

Element makeTxtayuda() {
  Element e;
  e.name = "txtayuda";
  return e;
}

}  // namespace tc
