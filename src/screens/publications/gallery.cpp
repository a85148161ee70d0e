// Placeholder until the galleries are built: they draw nothing.
#include "screens/publications/gallery.h"

namespace tc {

namespace {
Element named(const char* n) {
  Element e;
  e.name = n;
  return e;
}
}  // namespace

Element makeTxImagensatelite() { return named("txImagensatelite"); }
Element makeTxtimagentormenta() { return named("txtimagentormenta"); }
Element makeTxtdatos() { return named("txtdatos"); }
Element makeTxtinfo() { return named("txtinfo"); }

}  // namespace tc
