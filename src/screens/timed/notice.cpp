#include "screens/timed/notice.h"

#include "feed/app_state.h"

namespace tc {

Element makeAviso() {
  Element e;
  e.name = "aviso";
  // Counted in frames, not seconds: the notice waits 60 frames whatever the frame rate.
  e.onCreate = [](Element& self, App&) { self.armTimer(60); };
  e.onTimer = [](Element&, App& app) {
    AppState& s = app.state();
    if (s.bandera != 0) return;
    app.showDialog(s.model.novedad);
    s.bandera = 1;
  };
  return e;
}

}  // namespace tc
