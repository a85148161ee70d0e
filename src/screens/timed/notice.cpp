#include "screens/timed/notice.h"

#include "feed/app_state.h"

namespace tc {

Element makeAviso(AppState& state) {
  Element e;
  e.name = "aviso";
  // Counted in frames, not seconds: the notice waits 60 frames whatever the frame rate.
  e.onCreate = [](Element& self, App&) { self.armTimer(60); };
  e.onTimer = [&state](Element&, App& app) {
    if (state.bandera != 0) return;
    app.showDialog(state.model.novedad);
    state.bandera = 1;
  };
  return e;
}

}  // namespace tc
