#include "feed/app_state.h"

#include <gtest/gtest.h>

#include <string>

namespace tc {
namespace {

// A town's title follows every change of its name or of the nick, even one that keeps the
// length, and is not made again while neither changes.
TEST(AppState, TownTitleFollowsTheNameAndTheNick) {
  struct Step {
    const char* name;
    const char* nick;
    const char* title;
    bool kept;  ///< the same characters as the step before: not made again
  };
  const Step steps[] = {
      {"", "", " ", false},
      {"Villanueva de la Sierra", "Norte", "Villanueva de la Sierra Norte", false},
      {"Villanueva de la Sierra", "Norte", "Villanueva de la Sierra Norte", true},
      {"Villanueva de la Sierra", "Oeste", "Villanueva de la Sierra Oeste", false},
      {"Villanueva de la Sierro", "Oeste", "Villanueva de la Sierro Oeste", false},
      {"Villanueva de la Sierro", "", "Villanueva de la Sierro ", false},
  };
  AppState state;
  const char* before = nullptr;
  for (const Step& s : steps) {
    state.model.arrayclima[5 * 3 - 4] = s.name;
    state.model.nick = s.nick;
    const std::string& title = state.townTitle(3);
    EXPECT_EQ(title, s.title);
    if (s.kept) {
      EXPECT_EQ(title.data(), before) << s.title;
    }
    before = title.data();
  }
  EXPECT_EQ(state.townTitle(4), " ") << "each town has a title of its own";
}

}  // namespace
}  // namespace tc
