// Placeholder until the image loads are built.
#include "feed/preload.h"

namespace tc {

void scripImagenIni(App&) {}

std::vector<Element> precargaElements() {
  Element e;
  e.name = "preload_imagenes";
  e.onCreate = [](Element&, App& app) {
    scripImagenIni(app);
    app.goNext();
  };
  return {e};
}

}  // namespace tc
