// Placeholder until the start screen is built.
#include "feed/startup.h"

namespace tc {

std::vector<Element> inicioElements(const std::string&) {
  Element e;
  e.name = "ini_load_actualnet";
  e.onCreate = [](Element& self, App&) { self.armTimer(180); };
  e.onTimer = [](Element&, App& app) { app.goNext(); };
  return {e};
}

}  // namespace tc
