/*
 * Builds the list of the app's screens, pairing each name with a factory for its elements. No
 * element is made while the list is built; that waits until a factory is called. Screens are
 * started and looked up by these names, so spelling and case must match the callers' strings, as
 * in "Menu" and "notisias_semanales2".
 */
#include "ui/screens.h"

#include "feed/preload.h"
#include "feed/startup.h"
#include "screens/publications/gallery.h"
#include "screens/publications/help.h"
#include "screens/publications/news.h"
#include "screens/timed/advert_banner.h"
#include "screens/timed/notice.h"
#include "screens/timed/ticker.h"
#include "screens/weather/clima_hoy.h"
#include "screens/weather/solmaforo.h"

namespace tc {

namespace {

// Adapts a factory without parameters to the one taking an App that ScreenDef holds. `elements` is
// captured by copy because the definition outlives this call.
ScreenDef screen(const char* name, std::function<std::vector<Element>()> elements) {
  return ScreenDef{name, kBlack, true, [elements](App&) { return elements(); }};
}

}  // namespace

// Placeholder wiring: each screen with its own drawing element only, until the navigation
// furniture is built.
std::vector<ScreenDef> tarvikScreens(const std::string& serverUrl) {
  // The inicio factory keeps its own copy of serverUrl, as the caller's string may be gone when it
  // runs.
  return {
      screen("inicio", [serverUrl] { return inicioElements(serverUrl); }),
      screen("precarga", [] { return precargaElements(); }),
      screen("Menu", [] { return std::vector<Element>{makeLetreroClimaTexto(), makeAviso()}; }),
      screen("clima_hoy", [] { return std::vector<Element>{makeTxclimaCostructor(), makeBanerPublicidad()}; }),
      screen("satelite", [] { return std::vector<Element>{makeTxImagensatelite()}; }),
      screen("tormenta", [] { return std::vector<Element>{makeTxtimagentormenta()}; }),
      screen("notisias_semanales2", [] { return std::vector<Element>{makeTxLenguajeArray()}; }),
      screen("datos", [] { return std::vector<Element>{makeTxtdatos()}; }),
      screen("info", [] { return std::vector<Element>{makeTxtinfo()}; }),
      screen("ayuda", [] { return std::vector<Element>{makeTxtayuda()}; }),
      screen("Solmaforo", [] { return std::vector<Element>{makeCreasolmaforo()}; }),
  };
}

}  // namespace tc
