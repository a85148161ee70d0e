#include "screens/timed/notice.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace tc {
namespace {

/// Visits: the first starts on Menu, each later one begins with the Back key that switches
/// screen (Menu, otro, Menu, ...). Dialogs are listed as "frame:text", frames from the start.
TEST(Notice, OpensOncePerRunSixtyFramesIntoAVisit) {
  struct Case {
    const char* what;
    std::string novedad;
    std::vector<int> visits;  ///< frames spent on each screen in turn
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"a visit that lasts", "Bienvenidos#a Tarvik", {100}, {"60:Bienvenidos#a Tarvik"}},
      {"left at 59 frames, then 60 frames into the next visit",
       "Aviso",
       {59, 200, 100},
       {"319:Aviso"}},
      {"not again after it was shown", "Aviso", {61, 10, 300, 10, 300}, {"60:Aviso"}},
      {"an empty notice still opens the dialog once", "", {100, 10, 100}, {"60:"}},
  };
  for (const Case& c : cases) {
    test::ScreenRig t("Menu", makeAviso);
    t.rig.state.model.novedad = c.novedad;
    t.start();
    std::vector<std::string> dialogs;
    long long frame = 0;
    for (size_t v = 0; v < c.visits.size(); ++v)
      for (int f = 0; f < c.visits[v]; ++f, ++frame) {
        std::vector<InputEvent> input;
        if (v > 0 && f == 0) input.push_back(test::back());
        for (const AppEvent& ev : t.app().frame(input).events)
          if (ev.kind == AppEvent::Kind::dialog)
            dialogs.push_back(std::to_string(frame) + ":" + ev.text);
      }
    EXPECT_EQ(dialogs, c.expected) << c.what;
    EXPECT_EQ(t.rig.dialog.shown.size(), c.expected.size()) << c.what;
    EXPECT_EQ(t.rig.state.bandera, c.expected.empty() ? 0 : 1) << c.what;
  }
}

}  // namespace
}  // namespace tc
