// Placeholder until the element is built: it draws nothing.
#include "screens/timed/notice.h"

namespace tc {

Element makeAviso() {
  Element e;
  e.name = "the";
  return e;
}

}  // namespace tc
